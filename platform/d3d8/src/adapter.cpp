/*
 * Answers the adapter's questions for Direct3DCreate8's object and for the device: the mode list,
 * the capabilities, and the device-type and depth-format checks. Each answer first looks at the
 * offline script (internal::ScriptedFaults, null when no script is active) and otherwise falls
 * back to fixed rules: two 640x480 X8R8G8B8 modes when the selected backend reports a display, and
 * D16, D24S8 and D24X8 as depth formats. Scripted answers are searched from the newest, so a later
 * script for the same format replaces an earlier one.
 */
#include "adapter.h"

#include <algorithm>

#include "backend_parts.h"
#include "offline_script.h"

namespace platform::d3d8 {

namespace {

// Rebuilds the mode list on every call, so it follows scripted modes; with an empty list every
// format is refused.
bool IsDisplayFormat(D3DFORMAT format) {
  const std::vector<D3DDISPLAYMODE> modes = AdapterModes();
  return std::any_of(modes.begin(), modes.end(), [format](const D3DDISPLAYMODE& m) { return m.Format == format; });
}

bool IsOwnDepthFormat(D3DFORMAT format) {
  return format == D3DFMT_D16 || format == D3DFMT_D24S8 || format == D3DFMT_D24X8;
}

const DepthCheckAnswer* ScriptedDepthCheck(D3DFORMAT display, D3DFORMAT depth) {
  const OfflineScript* script = internal::ScriptedFaults();
  if (!script) return nullptr;
  const std::vector<DepthCheckAnswer>& answers = script->depthChecks;
  // The latest script for a pair wins.
  for (auto it = answers.rbegin(); it != answers.rend(); ++it) {
    if (it->display == display && it->depth == depth) return &*it;
  }
  return nullptr;
}

}  // namespace

std::vector<D3DDISPLAYMODE> AdapterModes() {
  if (const OfflineScript* script = internal::ScriptedFaults(); script && script->modesScripted) return script->modes;
  if (!internal::SelectedBackend().displayAvailable()) return {};
  return {{640, 480, 0, D3DFMT_X8R8G8B8}, {640, 480, 60, D3DFMT_X8R8G8B8}};
}

D3DCAPS8 AdapterCaps() {
  const OfflineScript* script = internal::ScriptedFaults();
  D3DCAPS8 caps{};
  caps.DeviceType = D3DDEVTYPE_HAL;
  caps.AdapterOrdinal = 0;
  caps.PresentationIntervals = D3DPRESENT_INTERVAL_ONE;
  caps.DevCaps = script && !script->hardwareTransformAndLight ? 0 : D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  // Under a script the limit is the script's maxTextureSize, which can differ from
  // kMaxTextureSize.
  caps.MaxTextureWidth = script ? script->maxTextureSize : kMaxTextureSize;
  caps.MaxTextureHeight = caps.MaxTextureWidth;
  caps.MaxPrimitiveCount = kMaxPrimitiveCount;
  caps.MaxStreamStride = 255;
  return caps;
}

HRESULT CheckDeviceTypeResult(D3DFORMAT displayFormat, D3DFORMAT backBufferFormat) {
  if (const OfflineScript* script = internal::ScriptedFaults()) {
    const std::vector<DeviceTypeAnswer>& answers = script->deviceTypes;
    for (auto it = answers.rbegin(); it != answers.rend(); ++it) {
      // A scripted answer matches on the display format alone, so it also applies whatever back
      // buffer format is asked about.
      if (it->display == displayFormat) return it->result;
    }
  }
  // Without a script the back buffer must match the display: X8R8G8B8 on X8R8G8B8 gives D3D_OK,
  // while an R5G6B5 back buffer gives NOTAVAILABLE.
  if (!IsDisplayFormat(displayFormat) || backBufferFormat != displayFormat) return D3DERR_NOTAVAILABLE;
  return D3D_OK;
}

HRESULT CheckDepthFormatResult(D3DFORMAT displayFormat, D3DFORMAT depthFormat) {
  if (const DepthCheckAnswer* scripted = ScriptedDepthCheck(displayFormat, depthFormat)) return scripted->deviceFormat;
  if (!IsDisplayFormat(displayFormat)) return D3DERR_INVALIDCALL;
  return IsOwnDepthFormat(depthFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT CheckDepthStencilMatchResult(D3DFORMAT displayFormat, D3DFORMAT renderTargetFormat, D3DFORMAT depthFormat) {
  // This test comes before the script, so no script can make a render target that differs from the
  // display format pass.
  if (renderTargetFormat != displayFormat) return D3DERR_NOTAVAILABLE;
  if (const DepthCheckAnswer* scripted = ScriptedDepthCheck(displayFormat, depthFormat)) return scripted->match;
  if (!IsDisplayFormat(displayFormat)) return D3DERR_INVALIDCALL;
  return IsOwnDepthFormat(depthFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

}  // namespace platform::d3d8
