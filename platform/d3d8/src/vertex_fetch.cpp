/*
 * Turns pre-transformed vertices into raster vertices: LayoutOf checks a flexible vertex format
 * and finds where its optional fields sit, and FetchVertices uses that layout to read each vertex.
 */
#include "vertex_fetch.h"

#include <cstring>

namespace platform::d3d8 {

bool LayoutOf(DWORD fvf, VertexLayout* layout) {
  // Any bit outside the three, or no XYZRHW, is refused.
  if ((fvf & ~(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1)) != 0 || (fvf & D3DFVF_XYZRHW) == 0) return false;
  // x, y, z, rhw take 16 bytes; with DIFFUSE and TEX1, diffuse sits at 16, coordinates at 20, size
  // 28.
  UINT size = 16;
  layout->diffuseOffset = -1;
  layout->texCoordOffset = -1;
  if (fvf & D3DFVF_DIFFUSE) {
    layout->diffuseOffset = static_cast<int>(size);
    size += 4;
  }
  if (fvf & D3DFVF_TEX1) {
    layout->texCoordOffset = static_cast<int>(size);
    size += 8;
  }
  layout->size = size;
  return true;
}

void FetchVertices(const std::uint8_t* data, UINT stride, int count, const VertexLayout& layout, RasterVertex* out) {
  for (int i = 0; i < count; ++i, data += stride) {
    RasterVertex& v = out[i];
    // memcpy needs no alignment from the stride; rhw at 12 is skipped.
    std::memcpy(&v.x, data, 4);
    std::memcpy(&v.y, data + 4, 4);
    std::memcpy(&v.z, data + 8, 4);
    v.diffuse = 0xFFFFFFFFu;
    v.u = v.v = 0.0f;
    if (layout.diffuseOffset >= 0) std::memcpy(&v.diffuse, data + layout.diffuseOffset, 4);
    if (layout.texCoordOffset >= 0) {
      std::memcpy(&v.u, data + layout.texCoordOffset, 4);
      std::memcpy(&v.v, data + layout.texCoordOffset + 4, 4);
    }
  }
}

}  // namespace platform::d3d8
