// The fast path's per-triangle routines: a triangle kernel walks its spans
// (span_walker.h) and shades them with code specialised for one family of
// draw states. Each gives exactly the reference rasteriser's pixels.
#pragma once

#include "raster_types.h"
#include "triangle_setup.h"

namespace platform::d3d8 {

using TriangleKernel = void (*)(const TriangleSetup& triangle, const DrawState& state, const RenderTarget& target,
                                RowBand rows);

// A draw's kernels: `rowConstantColour` for triangles whose colour does
// not change along a row (flat shading, or Gouraud with equal colours
// across), `general` for the others.
struct KernelChoice {
  TriangleKernel rowConstantColour;
  TriangleKernel general;
};

KernelChoice ChooseKernels(const DrawState& state);

// Any state, one pixel at a time with stepped attributes.
void DrawTriangleGeneric(const TriangleSetup& triangle, const DrawState& state, const RenderTarget& target,
                         RowBand rows);

// The SIMD kernel for `state` on the best instruction set this processor
// has (simd_kernels.cpp), or null when the state is not one of the
// specialised families or the instruction set has no vectors.
TriangleKernel ChooseSimdKernel(const DrawState& state);

}  // namespace platform::d3d8
