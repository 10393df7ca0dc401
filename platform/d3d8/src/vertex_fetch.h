// Pre-transformed flexible vertex formats: x, y, z, rhw, then an optional
// diffuse colour, then an optional pair of texture coordinates.
#pragma once

#include <cstdint>

#include <d3d8.h>

#include "raster/raster_types.h"

namespace platform::d3d8 {

struct VertexLayout {
  UINT size;            // bytes the format needs
  int diffuseOffset;    // -1: none (opaque white)
  int texCoordOffset;   // -1: none ((0, 0))
};

// False for anything but D3DFVF_XYZRHW with D3DFVF_DIFFUSE and/or
// D3DFVF_TEX1: the device does no vertex processing.
bool LayoutOf(DWORD fvf, VertexLayout* layout);

void FetchVertices(const std::uint8_t* data, UINT stride, int count, const VertexLayout& layout, RasterVertex* out);

}  // namespace platform::d3d8
