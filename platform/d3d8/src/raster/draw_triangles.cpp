#include "draw_triangles.h"

#include <algorithm>

#include "quad_merge.h"
#include "reference_rasteriser.h"
#include "triangle_kernels.h"
#include "triangle_setup.h"

namespace platform::d3d8 {

int VertexCount(Primitive primitive, int triangles) {
  return primitive == Primitive::TriangleList ? 3 * triangles : triangles + 2;
}

void DrawTriangles(Primitive primitive, const RasterVertex* v, int triangles, const DrawState& state,
                   const RenderTarget& target, RowBand rows, RasterPath path, RasterCuts cuts) {
  const KernelChoice kernels = path == RasterPath::Fast ? ChooseKernels(state) : KernelChoice{};
  const auto draw = [&](const TriangleSetup& shape) {
    if (path == RasterPath::Reference) {
      RasteriseReference(shape, state, target, rows);
    } else {
      (shape.colourConstantAlongRows ? kernels.rowConstantColour : kernels.general)(shape, state, target, rows, cuts);
    }
  };
  // The fast path holds each triangle back until the next one is set up,
  // to draw the two as one quad where they make one (quad_merge.h).
  TriangleSetup pending;
  bool havePending = false;
  TriangleSetup setup;
  for (int i = 0; i < triangles; ++i) {
    const RasterVertex* a;
    const RasterVertex* b;
    const RasterVertex* c;
    if (primitive == Primitive::TriangleList) {
      a = &v[3 * i];
      b = &v[3 * i + 1];
      c = &v[3 * i + 2];
    } else {
      // Every second strip triangle is taken as (i, i + 2, i + 1), so the
      // whole strip keeps one winding and each triangle starts at vertex i.
      a = &v[i];
      b = &v[i + 1 + (i & 1)];
      c = &v[i + 2 - (i & 1)];
    }
    // Triangles wholly in another thread's band need no setup here; the
    // test is generous by a row for the snapping of y.
    const float top = std::min({a->y, b->y, c->y});
    const float bottom = std::max({a->y, b->y, c->y});
    if (bottom < static_cast<float>(rows.begin) - 1.0f || top > static_cast<float>(rows.end) + 1.0f) continue;
    if (!SetUpTriangle(*a, *b, *c, state, target.width, target.height, &setup)) continue;
    if (path == RasterPath::Reference || !cuts.quadMerging) {
      draw(setup);
      continue;
    }
    if (havePending && MergeIntoQuad(&pending, setup, state.depthTest)) {
      draw(pending);
      havePending = false;
      continue;
    }
    if (havePending) draw(pending);
    pending = setup;
    havePending = true;
  }
  if (havePending) draw(pending);
}

}  // namespace platform::d3d8
