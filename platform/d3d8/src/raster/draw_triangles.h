// Assembles triangles from a list or a strip of vertices and rasterises
// them in order on the chosen path.
#pragma once

#include "raster_types.h"

namespace platform::d3d8 {

enum class Primitive { TriangleList, TriangleStrip };
// Reference: every pixel on its own (reference_rasteriser.h). Fast: span
// walking with the SIMD kernels, the generic kernel for other states.
enum class RasterPath { Reference, Fast };

// Vertex count of `triangles` triangles of the given primitive.
int VertexCount(Primitive primitive, int triangles);

void DrawTriangles(Primitive primitive, const RasterVertex* vertices, int triangles, const DrawState& state,
                   const RenderTarget& target, RowBand rows, RasterPath path);

}  // namespace platform::d3d8
