/*
 * Draws a triangle or merged quad on the fast path one pixel at a time. A SpanWalker yields the
 * spans of the rows in the band, and DrawSpan draws each one. DrawSpan starts the fixed-point
 * colour and texture planes at the span's first pixel, then steps them by their x steps through
 * the depth test, sampling, stage 0 and blending. A split quad's span is drawn in two pieces at
 * its split column, the right piece with the right half's texture planes.
 */
#include <algorithm>

#include "level_runs.h"
#include "pixel_pipeline.h"
#include "span_walker.h"
#include "triangle_kernels.h"

namespace platform::d3d8 {

namespace {

// Pixels [x0, x1) of row y, one at a time; an empty range draws nothing.
void DrawSpan(const TriangleSetup& t, const DrawState& s, const RenderTarget& target, int y, int x0, int x1) {
  // Offsets are unsigned so the plane products wrap modulo 2^32 instead of overflowing. For
  // example, x0 = 3 and referenceX = 5 give ox = 2^32 - 2, which adds -2 * dx once the value is
  // read back as signed.
  const std::uint32_t ox = static_cast<std::uint32_t>(x0 - t.referenceX);
  const std::uint32_t oy = static_cast<std::uint32_t>(y - t.referenceY);
  const auto start = [ox, oy](std::uint32_t value, std::int32_t dx, std::int32_t dy) {
    return value + static_cast<std::uint32_t>(dx) * ox + static_cast<std::uint32_t>(dy) * oy;
  };
  std::uint32_t colour[4];
  for (int c = 0; c < 4; ++c) colour[c] = start(t.colour[c], t.colourDx[c], t.colourDy[c]);
  std::uint32_t u = start(t.u, t.uDx, t.uDy);
  std::uint32_t v = start(t.v, t.vDx, t.vDy);
  std::uint32_t* pixel = target.colour + y * target.width;
  // Null when depth testing is off, which skips both the test and the level-run update.
  float* depth = s.depthTest ? target.depth + y * target.width : nullptr;
  for (int x = x0; x < x1; ++x) {
    bool visible = true;
    if (depth) {
      const float z = DepthAt(t, x, y);
      visible = DepthPasses(s.depthFunction, z, depth[x]);
      if (visible && s.depthWrite) depth[x] = z;
    }
    if (visible) {
      std::uint32_t diffuse = 0;
      for (int c = 0; c < 4; ++c) diffuse |= ColourFromFixed(static_cast<std::int32_t>(colour[c])) << (8 * c);
      const std::uint32_t texel =
          s.textured ? SampleTexture(s, t.filter, static_cast<std::int32_t>(u), static_cast<std::int32_t>(v)) : 0;
      pixel[x] = BlendPixel(s, CombineStage(s, texel, diffuse), pixel[x]);
    }
    for (int c = 0; c < 4; ++c) colour[c] += static_cast<std::uint32_t>(t.colourDx[c]);
    u += static_cast<std::uint32_t>(t.uDx);
    v += static_cast<std::uint32_t>(t.vDx);
  }
  // The whole span counts as changed, written or not, so the run never claims a depth these
  // columns may no longer hold.
  if (depth && s.depthWrite && target.levelRuns) target.levelRuns[y].Changed(x0, x1);
}

}  // namespace

// It cuts nothing but by the level runs, which it keeps true as it writes
// depth.
void DrawTriangleGeneric(const TriangleSetup& t, const DrawState& s, const RenderTarget& target, RowBand rows,
                         RasterCuts) {
  // A split quad's right half: its own texture planes, all else shared.
  TriangleSetup right = t;
  if (t.split) {
    right.u = t.halves.u;
    right.v = t.halves.v;
    right.uDx = t.halves.uDx;
    right.uDy = t.halves.uDy;
    right.vDx = t.halves.vDx;
    right.vDy = t.halves.vDy;
  }
  SpanWalker walker(t, target.width, rows);
  for (SpanRows spans; walker.Next(&spans);) {
    for (int i = 0; i < spans.count; ++i) {
      const int x0 = spans.x0[i], x1 = spans.x1[i];
      if (x0 >= x1) continue;
      // Clamping keeps both pieces inside the span. An unsplit shape draws it all in the first
      // call and nothing in the second.
      const int split = t.split ? std::clamp(spans.split[i], x0, x1) : x1;
      DrawSpan(t, s, target, spans.first + i, x0, split);
      DrawSpan(right, s, target, spans.first + i, split, x1);
    }
  }
}

}  // namespace platform::d3d8
