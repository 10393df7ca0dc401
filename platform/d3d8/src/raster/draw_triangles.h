// Assembles triangles from a list or a strip of vertices and rasterises
// them in order on the chosen path.
#pragma once

#include "raster_cuts.h"
#include "raster_types.h"

namespace platform::d3d8 {

enum class Primitive { TriangleList, TriangleStrip };
// Reference: every pixel on its own (reference_rasteriser.h). Fast: the
// stages of triangle_kernels.h, with the SIMD kernels where they serve the
// state and the generic kernel elsewhere.
enum class RasterPath { Reference, Fast };

// Vertex count of `triangles` triangles of the given primitive.
int VertexCount(Primitive primitive, int triangles);

// `cuts` are the fast path's (the reference makes none).
void DrawTriangles(Primitive primitive, const RasterVertex* vertices, int triangles, const DrawState& state,
                   const RenderTarget& target, RowBand rows, RasterPath path, RasterCuts cuts);

}  // namespace platform::d3d8
