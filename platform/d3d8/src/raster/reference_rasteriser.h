// The reference rasteriser: every pixel of the triangle's box tested
// against the three edge functions and shaded on its own, with no stepping
// and no special cases. Slow and plainly right; the fast path is held to
// its pictures bit for bit.
#pragma once

#include "raster_types.h"
#include "triangle_setup.h"

namespace platform::d3d8 {

void RasteriseReference(const TriangleSetup& triangle, const DrawState& state, const RenderTarget& target,
                        RowBand rows);

}  // namespace platform::d3d8
