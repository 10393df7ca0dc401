// The IDirect3D8 object offline: what the adapter reports, device
// creation, and the scripts that drive display mode selection down each of
// its failure paths.
#include <vector>

#include "d3d8_test_support.h"

namespace {

using namespace d3d8_test;

// Every test starts on the offline backend with all Direct3D scripting cleared, so no script or
// call record from an earlier test reaches it; TearDown releases `direct3d` only if a test left it
// set.
class Adapter : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SelectBackend(platform::Backend::Offline);
    offline::ResetDirect3DScripting();
  }

  void TearDown() override {
    // DeviceHoldsTheDirect3DObject drops the last reference itself and then sets `direct3d` to
    // null, so this guard keeps that object from being released twice.
    if (direct3d) direct3d->Release();
  }

  // Tests that script the adapter do so before calling this, so the object is created with those
  // scripts in place.
  void Open() {
    direct3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(direct3d, nullptr);
  }

  // The vector is sized from GetAdapterModeCount and then each index is filled through
  // EnumAdapterModes, each call expected to return D3D_OK; a count of zero gives an empty list.
  std::vector<D3DDISPLAYMODE> Modes() {
    std::vector<D3DDISPLAYMODE> modes(direct3d->GetAdapterModeCount(0));
    for (UINT i = 0; i < modes.size(); ++i) EXPECT_EQ(direct3d->EnumAdapterModes(0, i, &modes[i]), D3D_OK);
    return modes;
  }

  // Always adapter 0, the HAL device type and a null focus window; the HRESULT is returned
  // unchecked so callers can expect failures, and `device` is whatever CreateDevice leaves there.
  HRESULT Create(D3DFORMAT format, UINT rate, D3DFORMAT depth, DWORD behaviour, IDirect3DDevice8** device) {
    D3DPRESENT_PARAMETERS p = FullScreenParameters(format, rate, depth);
    return direct3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, behaviour, &p, device);
  }

  IDirect3D8* direct3d = nullptr;
};

// One past D3D_SDK_VERSION gets no object, while D3D_SDK_VERSION itself opens through Open.
TEST_F(Adapter, CreatesTheObjectOnlyForVersion120) {
  IDirect3D8* wrong = Direct3DCreate8(D3D_SDK_VERSION + 1);
  EXPECT_EQ(wrong, nullptr);
  Open();
}

TEST_F(Adapter, ScriptedCreationFailureGivesNoObject) {
  // `direct3d` stays null here, so TearDown has nothing to release.
  offline::ScriptDirect3DCreateFailure();
  EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION), nullptr);
}

TEST_F(Adapter, ReportsWhatTheSoftwareDeviceDoes) {
  Open();
  const std::vector<D3DDISPLAYMODE> modes = Modes();
  // Unscripted, the adapter lists two modes, both 640 x 480 X8R8G8B8: rate 0 first, then 60.
  ASSERT_EQ(modes.size(), 2u);
  EXPECT_EQ(modes[0].RefreshRate, 0u);
  EXPECT_EQ(modes[1].RefreshRate, 60u);
  for (const D3DDISPLAYMODE& m : modes) {
    EXPECT_EQ(m.Width, 640u);
    EXPECT_EQ(m.Height, 480u);
    EXPECT_EQ(m.Format, D3DFMT_X8R8G8B8);
  }
  D3DDISPLAYMODE beyond;
  // Index 2 is one past the last of the two modes and is refused with a negative HRESULT.
  EXPECT_LT(direct3d->EnumAdapterModes(0, 2, &beyond), 0);

  EXPECT_EQ(direct3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE), D3D_OK);
  // R5G6B5 is refused by default; ScriptedModesReplaceTheAdaptersList shows that a scripted format
  // is accepted instead.
  EXPECT_LT(direct3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE), 0);

  const D3DFORMAT accepted[] = {D3DFMT_D16, D3DFMT_D24S8, D3DFMT_D24X8};
  // These two are refused by CheckDeviceFormat; DepthChecksAreScriptedPerPair scripts D32 into
  // acceptance.
  const D3DFORMAT refused[] = {D3DFMT_D32, D3DFMT_D24X4S4};
  for (D3DFORMAT depth : accepted) {
    EXPECT_EQ(direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                          depth),
              D3D_OK)
        << depth;
    EXPECT_EQ(direct3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, depth), D3D_OK);
  }
  for (D3DFORMAT depth : refused) {
    EXPECT_LT(direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                          depth),
              0)
        << depth;
  }

  D3DCAPS8 caps;
  ASSERT_EQ(direct3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
  // These defaults (hardware transform and lighting, 2048 texels) are what ScriptedCapabilities
  // changes and what LiveBackendIgnoresTheScripts expects back.
  EXPECT_NE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT, 0u);
  EXPECT_EQ(caps.MaxTextureWidth, 2048u);
}

// The scripted list is returned in its own order and its odd entries, 300 Hz and A4R4G4B4, are
// kept as given.
TEST_F(Adapter, ScriptedModesReplaceTheAdaptersList) {
  const std::vector<D3DDISPLAYMODE> script = {
      {640, 480, 75, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_R5G6B5}, {640, 480, 300, D3DFMT_A4R4G4B4}};
  offline::ScriptDisplayModes(script);
  Open();
  const std::vector<D3DDISPLAYMODE> modes = Modes();
  ASSERT_EQ(modes.size(), script.size());
  for (std::size_t i = 0; i < modes.size(); ++i) {
    EXPECT_EQ(modes[i].Width, script[i].Width);
    EXPECT_EQ(modes[i].RefreshRate, script[i].RefreshRate);
    EXPECT_EQ(modes[i].Format, script[i].Format);
  }
  // A scripted format is a display format like any other.
  EXPECT_EQ(direct3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_A4R4G4B4, D3DFMT_A4R4G4B4, FALSE), D3D_OK);
}

TEST_F(Adapter, NoDisplayMeansNoModes) {
  // An empty script gives zero modes; the adapter does not fall back to its own two.
  offline::ScriptDisplayModes({});
  Open();
  EXPECT_EQ(direct3d->GetAdapterModeCount(0), 0u);
}

// "A format without a depth format": each of the two checks can refuse a
// pair on its own, and an accepted pair can add a depth format.
TEST_F(Adapter, DepthChecksAreScriptedPerPair) {
  // The third argument answers CheckDeviceFormat and the fourth CheckDepthStencilMatch: D16 gets
  // (NOTAVAILABLE, OK), so its format check fails while its match succeeds, as the checks below
  // expect.
  offline::ScriptDepthCheck(D3DFMT_X8R8G8B8, D3DFMT_D16, D3DERR_NOTAVAILABLE, D3D_OK);
  offline::ScriptDepthCheck(D3DFMT_X8R8G8B8, D3DFMT_D24X8, D3D_OK, D3DERR_NOTAVAILABLE);
  // D32 is refused unscripted; scripting both checks as D3D_OK lets CreateDevice accept it below.
  offline::ScriptDepthCheck(D3DFMT_X8R8G8B8, D3DFMT_D32, D3D_OK, D3D_OK);
  // CheckDeviceType now answers 1, which SUCCEEDED would pass but which differs from D3D_OK.
  offline::ScriptDeviceType(D3DFMT_X8R8G8B8, 1);
  Open();
  const auto format = [this](D3DFORMAT depth) {
    return direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                       depth);
  };
  const auto match = [this](D3DFORMAT depth) {
    return direct3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, depth);
  };
  EXPECT_LT(format(D3DFMT_D16), 0);
  EXPECT_EQ(match(D3DFMT_D16), D3D_OK);
  EXPECT_EQ(format(D3DFMT_D24X8), D3D_OK);
  EXPECT_LT(match(D3DFMT_D24X8), 0);
  EXPECT_EQ(format(D3DFMT_D24S8), D3D_OK) << "unscripted pairs keep the adapter's answer";
  EXPECT_EQ(format(D3DFMT_D32), D3D_OK);
  EXPECT_EQ(match(D3DFMT_D32), D3D_OK);
  EXPECT_EQ(direct3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE), 1)
      << "a positive result is not D3D_OK";

  IDirect3DDevice8* device = nullptr;
  // Creation follows the scripted format check: D16, accepted unscripted, now fails because its
  // CheckDeviceFormat answer is NOTAVAILABLE.
  EXPECT_LT(Create(D3DFMT_X8R8G8B8, 0, D3DFMT_D16, D3DCREATE_HARDWARE_VERTEXPROCESSING, &device), 0);
  ASSERT_EQ(Create(D3DFMT_X8R8G8B8, 0, D3DFMT_D32, D3DCREATE_HARDWARE_VERTEXPROCESSING, &device), D3D_OK);
  device->Release();
}

TEST_F(Adapter, ScriptedCapabilities) {
  offline::ScriptMaxTextureSize(256);
  offline::ScriptHardwareTransformAndLight(false);
  Open();
  D3DCAPS8 caps;
  ASSERT_EQ(direct3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
  EXPECT_EQ(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT, 0u);
  EXPECT_EQ(caps.MaxTextureWidth, 256u);

  IDirect3DDevice8* device = nullptr;
  // Without hardware transform and lighting in the caps, hardware vertex processing is refused
  // while software vertex processing is accepted.
  EXPECT_LT(Create(D3DFMT_X8R8G8B8, 0, D3DFMT_D16, D3DCREATE_HARDWARE_VERTEXPROCESSING, &device), 0);
  ASSERT_EQ(Create(D3DFMT_X8R8G8B8, 0, D3DFMT_D16, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &device), D3D_OK);
  ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
  EXPECT_EQ(caps.MaxTextureWidth, 256u);
  IDirect3DTexture8* texture = nullptr;
  // 512 exceeds the scripted 256 limit, so creation fails and leaves `texture` null; exactly 256
  // succeeds.
  EXPECT_LT(device->CreateTexture(512, 512, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture), 0);
  EXPECT_EQ(texture, nullptr);
  ASSERT_EQ(device->CreateTexture(256, 256, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture), D3D_OK);
  texture->Release();
  device->Release();
}

// One row of the CreatesDevicesOnlyForListedModes table: `what` labels a failing row, and
// `succeeds` is the expected outcome for both the result and the returned pointer.
struct CreateCase {
  const char* what;
  D3DFORMAT format;
  UINT rate;
  D3DFORMAT depth;
  DWORD behaviour;
  bool succeeds;
};

// The scripts are the offline backend's: live, the adapter is what the
// software device is, whatever was scripted.
TEST_F(Adapter, LiveBackendIgnoresTheScripts) {
  // The scripts are set while still offline; the switch to the live backend comes after them.
  offline::ScriptDirect3DCreateFailure();
  offline::ScriptMaxTextureSize(256);
  offline::ScriptHardwareTransformAndLight(false);
  platform::SelectBackend(platform::Backend::Live);
  direct3d = Direct3DCreate8(D3D_SDK_VERSION);
  D3DCAPS8 caps{};
  // GetDeviceCaps is called only if creation gave an object, and the backend is switched back
  // before any ASSERT can end the test early.
  const HRESULT capsResult = direct3d ? direct3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps) : D3DERR_INVALIDCALL;
  platform::SelectBackend(platform::Backend::Offline);

  ASSERT_NE(direct3d, nullptr);
  ASSERT_EQ(capsResult, D3D_OK);
  EXPECT_EQ(caps.MaxTextureWidth, 2048u);
  EXPECT_NE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT, 0u);
}

TEST_F(Adapter, CreatesDevicesOnlyForListedModes) {
  // The failing rows: 75 Hz and R5G6B5 are not among the adapter's modes, D32 fails the depth
  // check, and a behaviour of 0 asks for neither vertex processing mode.
  const CreateCase cases[] = {
      {"default rate", D3DFMT_X8R8G8B8, 0, D3DFMT_D16, D3DCREATE_HARDWARE_VERTEXPROCESSING, true},
      {"60 Hz", D3DFMT_X8R8G8B8, 60, D3DFMT_D24X8, D3DCREATE_SOFTWARE_VERTEXPROCESSING, true},
      {"75 Hz is not listed", D3DFMT_X8R8G8B8, 75, D3DFMT_D16, D3DCREATE_HARDWARE_VERTEXPROCESSING, false},
      {"16-bit is not listed", D3DFMT_R5G6B5, 0, D3DFMT_D16, D3DCREATE_HARDWARE_VERTEXPROCESSING, false},
      {"D32 is not a depth format", D3DFMT_X8R8G8B8, 0, D3DFMT_D32, D3DCREATE_HARDWARE_VERTEXPROCESSING, false},
      {"no vertex processing", D3DFMT_X8R8G8B8, 0, D3DFMT_D16, 0, false},
  };
  Open();
  for (const CreateCase& c : cases) {
    IDirect3DDevice8* device = nullptr;
    const HRESULT result = Create(c.format, c.rate, c.depth, c.behaviour, &device);
    // Both the HRESULT and the pointer are checked, so a failed creation must also leave `device`
    // null.
    EXPECT_EQ(result == D3D_OK, c.succeeds) << c.what;
    EXPECT_EQ(device != nullptr, c.succeeds) << c.what;
    if (device) device->Release();
  }
  // Every listed mode is 640 wide, so a back buffer 800 wide matches none of them.
  D3DPRESENT_PARAMETERS wrongSize = FullScreenParameters(D3DFMT_X8R8G8B8, 0, D3DFMT_D16);
  wrongSize.BackBufferWidth = 800;
  IDirect3DDevice8* device = nullptr;
  EXPECT_LT(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &wrongSize,
                                   &device),
            0);
}

// The intro's fallback path: the first attempt fails, the second works;
// the record shows both attempts with their modes.
TEST_F(Adapter, CreateDeviceFailsOnTheScriptedCallAndRecordsEveryAttempt) {
  // Both modes are listed, so the first attempt's R5G6B5 passes the mode check and its failure
  // comes only from ScriptFailure.
  offline::ScriptDisplayModes({{640, 480, 0, D3DFMT_R5G6B5}, {640, 480, 60, D3DFMT_X8R8G8B8}});
  // The first CreateDevice call fails with D3DERR_NOTAVAILABLE; later calls are not affected.
  offline::ScriptFailure(offline::Call::CreateDevice, 1);
  Open();
  IDirect3DDevice8* device = nullptr;
  EXPECT_EQ(Create(D3DFMT_R5G6B5, 0, D3DFMT_D16, D3DCREATE_HARDWARE_VERTEXPROCESSING, &device),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(device, nullptr);
  ASSERT_EQ(Create(D3DFMT_X8R8G8B8, 60, D3DFMT_D24S8, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &device), D3D_OK);
  ASSERT_NE(device, nullptr);
  device->Release();

  // The record keeps every attempt in call order, the failed one included, with its parameters,
  // behaviour flags and result.
  const std::vector<offline::CreateDeviceRecord>& calls = offline::CreateDeviceCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].parameters.BackBufferFormat, D3DFMT_R5G6B5);
  EXPECT_EQ(calls[0].parameters.FullScreen_RefreshRateInHz, 0u);
  EXPECT_EQ(calls[0].parameters.AutoDepthStencilFormat, D3DFMT_D16);
  EXPECT_EQ(calls[0].behaviour, static_cast<DWORD>(D3DCREATE_HARDWARE_VERTEXPROCESSING));
  EXPECT_EQ(calls[0].result, D3DERR_NOTAVAILABLE);
  EXPECT_EQ(calls[1].parameters.BackBufferFormat, D3DFMT_X8R8G8B8);
  EXPECT_EQ(calls[1].parameters.FullScreen_RefreshRateInHz, 60u);
  EXPECT_EQ(calls[1].parameters.AutoDepthStencilFormat, D3DFMT_D24S8);
  EXPECT_EQ(calls[1].behaviour, static_cast<DWORD>(D3DCREATE_SOFTWARE_VERTEXPROCESSING));
  EXPECT_EQ(calls[1].result, D3D_OK);

  // Resetting mid-test clears the call record as well as the scripts.
  offline::ResetDirect3DScripting();
  EXPECT_TRUE(offline::CreateDeviceCalls().empty());
  EXPECT_EQ(direct3d->GetAdapterModeCount(0), 2u) << "the adapter's own modes are back";
}

TEST_F(Adapter, ScriptedFailureCanBeAPositiveResult) {
  // The second CreateDevice call answers 1 instead of creating a device; the first is untouched.
  offline::ScriptFailure(offline::Call::CreateDevice, 2, 1, 1);
  Open();
  IDirect3DDevice8* first = nullptr;
  IDirect3DDevice8* second = nullptr;
  ASSERT_EQ(Create(D3DFMT_X8R8G8B8, 0, D3DFMT_D16, D3DCREATE_HARDWARE_VERTEXPROCESSING, &first), D3D_OK);
  // A positive answer still yields no device, and it is reported as 1 rather than D3D_OK.
  EXPECT_EQ(Create(D3DFMT_X8R8G8B8, 0, D3DFMT_D16, D3DCREATE_HARDWARE_VERTEXPROCESSING, &second), 1);
  EXPECT_EQ(second, nullptr);
  first->Release();
}

// The device keeps the Direct3D object alive until it goes itself.
TEST_F(Adapter, DeviceHoldsTheDirect3DObject) {
  Open();
  IDirect3DDevice8* device = nullptr;
  ASSERT_EQ(Create(D3DFMT_X8R8G8B8, 0, D3DFMT_D16, D3DCREATE_HARDWARE_VERTEXPROCESSING, &device), D3D_OK);
  // After creation the count is 2, the fixture's reference plus the device's, so AddRef gives 3
  // and the Release below gives 2 again.
  EXPECT_EQ(direct3d->AddRef(), 3u);
  EXPECT_EQ(direct3d->Release(), 2u);
  // Releasing the device also drops its hold on the object, which leaves only the fixture's
  // reference, so the next Release reaches 0.
  EXPECT_EQ(device->Release(), 0u);
  EXPECT_EQ(direct3d->Release(), 0u);
  // The object is already freed, so TearDown must not release it.
  direct3d = nullptr;
}

}  // namespace
