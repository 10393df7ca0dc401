// The fast path, stage by stage. Each stage's "why" is in its file.
//
//   assemble  draw_triangles.cpp: a list or strip into triangles, each set
//             up once (triangle_setup.h);
//     cut     quad_merge.h: two triangles that make a convex quad become
//             one shape: one span a row instead of two;
//   walk      span_walker.h: each row's run of covered pixels, exactly the
//             reference's, from stepped edges;
//     cut     texel_box_clip.h: spans cut to the pixels whose samples can
//             reach the texture's non-zero box and its diagonal bands,
//             where the blending leaves a blank texel's pixel alone;
//     cut     level_runs.h: spans cut where a level depth test is known to
//             fail, from what the target knows of its depth rows;
//   depth     depth_stage-inl.h: which pixels of a group pass, and their
//             depths written;
//   shade     shade_stage-inl.h, texture_sampler-inl.h: the texture
//             sampled and modulated by the diffuse colour;
//     cut     blank_groups-inl.h: groups whose footprints are all blank in
//             what the blending needs are left before filtering;
//   blend     blend_stage-inl.h: replace, add or alpha;
//   store     store_stage-inl.h: back into the row, opaque.
//
// A triangle kernel runs the stages from walk to store for one triangle,
// specialised for a family of draw states: the SIMD kernel
// (span_kernel-inl.h, compiled for each instruction set), or the generic
// kernel for any state (one pixel at a time after the walk). Every cut can
// be turned off (raster_cuts.h). Whatever the kernel and the cuts, the
// pixels are exactly the reference rasteriser's.
#pragma once

#include "raster_cuts.h"
#include "raster_types.h"
#include "triangle_setup.h"

namespace platform::d3d8 {

using TriangleKernel = void (*)(const TriangleSetup& triangle, const DrawState& state, const RenderTarget& target,
                                RowBand rows, RasterCuts cuts);

// A draw's kernels: `rowConstantColour` for triangles whose colour does
// not change along a row (flat shading, or Gouraud with equal colours
// across), `general` for the others.
struct KernelChoice {
  TriangleKernel rowConstantColour;
  TriangleKernel general;
};

// The one place a kernel is chosen (kernel_choice.cpp): the SIMD kernel of
// the chosen instruction set (simd_target.h) where `state` is of a family
// it serves, else the generic kernel.
KernelChoice ChooseKernels(const DrawState& state);

// Any state, one pixel at a time with stepped attributes.
void DrawTriangleGeneric(const TriangleSetup& triangle, const DrawState& state, const RenderTarget& target,
                         RowBand rows, RasterCuts cuts);

}  // namespace platform::d3d8
