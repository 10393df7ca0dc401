// The render and texture stage states of a device: their documented
// defaults, and the draw state the rasteriser needs, derived from them
// only when a draw follows a change.
#pragma once

#include <d3d8.h>

#include "raster/raster_types.h"

namespace platform::d3d8 {

class Texture;

constexpr DWORD kRenderStateCount = 256;
constexpr DWORD kStageCount = 8;
constexpr DWORD kStageStateCount = 32;

struct DeviceStates {
  DWORD render[kRenderStateCount];
  DWORD stage[kStageCount][kStageStateCount];
};

DeviceStates DefaultStates(bool depthBuffer);

// D3D_OK, or the failure a draw returns for states this device cannot
// draw with (e.g. stage 1 enabled, alpha testing, a DXT texture).
HRESULT DeriveDrawState(const DeviceStates& states, const Texture* stage0Texture, bool depthBuffer, DrawState* out);

}  // namespace platform::d3d8
