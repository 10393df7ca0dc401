// The one adapter: what the software device can really do, or what the
// offline script says it can.
#pragma once

#include <vector>

#include <d3d8.h>

namespace platform::d3d8 {

// 640x480 X8R8G8B8 at the default rate and at 60 Hz where a display
// exists; none without one.
std::vector<D3DDISPLAYMODE> AdapterModes();

// The most triangles one draw may ask for; a constant, so that every draw
// can check it without building the whole caps.
constexpr UINT kMaxPrimitiveCount = 0xFFFFF;

D3DCAPS8 AdapterCaps();

HRESULT CheckDeviceTypeResult(D3DFORMAT displayFormat, D3DFORMAT backBufferFormat);
// D16, D24S8 and D24X8 are depth formats of every display format.
HRESULT CheckDepthFormatResult(D3DFORMAT displayFormat, D3DFORMAT depthFormat);
HRESULT CheckDepthStencilMatchResult(D3DFORMAT displayFormat, D3DFORMAT renderTargetFormat,
                                     D3DFORMAT depthFormat);

}  // namespace platform::d3d8
