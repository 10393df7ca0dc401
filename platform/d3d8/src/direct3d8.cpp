// Direct3DCreate8 and the IDirect3D8 object: the adapter's modes, format
// checks and capabilities, and device creation.
#include <algorithm>

#include <d3d8.h>

#include "adapter.h"
#include "device.h"
#include "offline_script.h"
#include "scripted_failure.h"
#include "texel_formats.h"

namespace platform::d3d8 {

namespace {

// The only back-buffer size Validate accepts, and the size of the presenter each device is given.
constexpr UINT kBackBufferWidth = 640;
constexpr UINT kBackBufferHeight = 480;

// Reference counted: the count starts at 1 for the pointer Direct3DCreate8 returns, and the object
// deletes itself when the count reaches 0.
class Direct3D8 final : public IDirect3D8 {
 public:
  ULONG AddRef() override { return ++references_; }

  ULONG Release() override {
    // The count is read into a local before any delete, so the return value does not touch freed
    // memory.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  UINT GetAdapterModeCount(UINT adapter) override {
    // Only adapter 0 exists; any other adapter reports zero modes.
    return adapter == 0 ? static_cast<UINT>(AdapterModes().size()) : 0;
  }

  HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) override {
    // The list is fetched afresh on each call, and the mode index is checked against that copy.
    const std::vector<D3DDISPLAYMODE> modes = AdapterModes();
    if (adapter != 0 || !displayMode || mode >= modes.size()) return D3DERR_INVALIDCALL;
    *displayMode = modes[mode];
    return D3D_OK;
  }

  HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE checkType, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                          BOOL) override {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    // A bad adapter is an invalid call, while any device type but HAL is merely unavailable. The
    // windowed flag is ignored.
    if (checkType != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    return CheckDeviceTypeResult(displayFormat, backBufferFormat);
  }

  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat, DWORD usage,
                            D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    if (deviceType != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    // Only two kinds of query are answered: depth-stencil surfaces, and plain textures with no
    // usage flags. Every other usage or resource type is reported unavailable.
    if (usage == D3DUSAGE_DEPTHSTENCIL && resourceType == D3DRTYPE_SURFACE) {
      return CheckDepthFormatResult(adapterFormat, checkFormat);
    }
    if (usage == 0 && resourceType == D3DRTYPE_TEXTURE) {
      // Whether a texture format is offered depends only on its creatable flag; adapterFormat is
      // not consulted.
      return FormatInfo(checkFormat).creatable ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    return D3DERR_NOTAVAILABLE;
  }

  HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                 D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) override {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    if (deviceType != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    return CheckDepthStencilMatchResult(adapterFormat, renderTargetFormat, depthStencilFormat);
  }

  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS8* caps) override {
    if (adapter != 0 || !caps) return D3DERR_INVALIDCALL;
    if (deviceType != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    *caps = AdapterCaps();
    return D3D_OK;
  }

  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override {
    HRESULT result = Create(adapter, deviceType, behaviorFlags, parameters, device);
    // When the offline script is present, every call is recorded with its result, failures
    // included. The parameters are stored as a copy, or zeroed when null.
    if (OfflineScript* script = internal::ScriptedFaults()) {
      script->createDeviceCalls.push_back(
          {adapter, deviceType, focusWindow, behaviorFlags, parameters ? *parameters : D3DPRESENT_PARAMETERS{},
           result});
    }
    return result;
  }

 private:
  ~Direct3D8() override = default;

  HRESULT Create(UINT adapter, D3DDEVTYPE deviceType, DWORD behaviour, D3DPRESENT_PARAMETERS* parameters,
                 IDirect3DDevice8** device) {
    if (!device) return D3DERR_INVALIDCALL;
    *device = nullptr;
    // A scripted failure takes precedence over argument validation, so it is returned even for
    // calls that would otherwise be invalid.
    if (const HRESULT failure = ScriptedFailure(offline::Call::CreateDevice); failure != D3D_OK) return failure;
    if (adapter != 0 || !parameters) return D3DERR_INVALIDCALL;
    if (deviceType != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    const HRESULT valid = Validate(behaviour, *parameters);
    if (valid != D3D_OK) return valid;
    std::unique_ptr<Presenter> presenter = internal::SelectedBackend().presenter(kBackBufferWidth, kBackBufferHeight);
    // If the selected backend cannot supply a presenter, creation fails with D3DERR_NOTAVAILABLE.
    if (!presenter) return D3DERR_NOTAVAILABLE;
    *device = new Device(this, *parameters, std::move(presenter));
    return D3D_OK;
  }

  // The software device makes one kind of device: a 640x480 back buffer in
  // a mode the adapter lists (rate 0: any of its rates).
  static HRESULT Validate(DWORD behaviour, const D3DPRESENT_PARAMETERS& p) {
    const DWORD processing = behaviour & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING);
    // Exactly one of the two vertex processing flags must be set; both or neither is an invalid
    // call.
    if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING && processing != D3DCREATE_HARDWARE_VERTEXPROCESSING) {
      return D3DERR_INVALIDCALL;
    }
    // Hardware vertex processing is accepted only when the adapter's caps report hardware
    // transform and lighting.
    if (processing == D3DCREATE_HARDWARE_VERTEXPROCESSING &&
        (AdapterCaps().DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) == 0) {
      return D3DERR_INVALIDCALL;
    }
    // BackBufferCount 0 and 1 both pass this check.
    if (p.BackBufferWidth != kBackBufferWidth || p.BackBufferHeight != kBackBufferHeight ||
        p.BackBufferCount > 1 || p.MultiSampleType != D3DMULTISAMPLE_NONE) {
      return D3DERR_INVALIDCALL;
    }
    // Windowed devices skip the mode check. A full-screen device must match a listed mode in
    // width, height and format.
    if (!p.Windowed) {
      const std::vector<D3DDISPLAYMODE> modes = AdapterModes();
      const bool listed = std::any_of(modes.begin(), modes.end(), [&p](const D3DDISPLAYMODE& m) {
        return m.Width == p.BackBufferWidth && m.Height == p.BackBufferHeight && m.Format == p.BackBufferFormat &&
               (p.FullScreen_RefreshRateInHz == 0 || m.RefreshRate == p.FullScreen_RefreshRateInHz);
      });
      if (!listed) return D3DERR_NOTAVAILABLE;
    }
    // The auto depth-stencil format must pass both the format check and the match check, with the
    // back-buffer format standing as both adapter and render-target format.
    if (p.EnableAutoDepthStencil &&
        (CheckDepthFormatResult(p.BackBufferFormat, p.AutoDepthStencilFormat) != D3D_OK ||
         CheckDepthStencilMatchResult(p.BackBufferFormat, p.BackBufferFormat, p.AutoDepthStencilFormat) != D3D_OK)) {
      return D3DERR_NOTAVAILABLE;
    }
    return D3D_OK;
  }

  ULONG references_ = 1;
};

}  // namespace

}  // namespace platform::d3d8

IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
  using namespace platform::d3d8;
  // Only the exact SDK version gets an object; a mismatch returns null, as does a scripted create
  // failure.
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  if (const OfflineScript* script = platform::internal::ScriptedFaults(); script && script->createFails) return nullptr;
  return new Direct3D8();
}
