/*
 * Draws one triangle the plain way: each pixel centre in the triangle's box and in the caller's
 * row band is tested against the three edge functions in subpixel units, then shaded alone through
 * pixel_pipeline.h. Shading covers the depth test, diffuse and texture coordinates evaluated
 * straight from the reference pixel, stage 0's combine and the blend.
 */
#include "reference_rasteriser.h"

#include "pixel_pipeline.h"

namespace platform::d3d8 {

namespace {

// Edge a -> b of a clockwise triangle: the inside is where the edge
// function is positive. A centre exactly on the edge counts only for a
// left edge (going up the screen) or a top edge (horizontal, going right).
bool InsideEdge(const TriangleSetup& t, int a, int b, std::int64_t px, std::int64_t py) {
  // The cross product of the edge with the vector to the centre, exact in 64 bits.
  const std::int64_t e = (t.x[b] - t.x[a]) * (py - t.y[a]) - (t.y[b] - t.y[a]) * (px - t.x[a]);
  if (e != 0) return e > 0;
  // Tie rule: two clockwise triangles sharing an edge walk it in opposite directions, so a centre
  // on it is drawn by exactly one of them.
  return t.y[b] < t.y[a] || (t.y[b] == t.y[a] && t.x[b] > t.x[a]);
}

bool Covers(const TriangleSetup& t, int px, int py) {
  // Pixel centres sit on integer coordinates, so shifting gives the centre in the setup's subpixel
  // units.
  const std::int64_t x = static_cast<std::int64_t>(px) << kSubpixelBits;
  const std::int64_t y = static_cast<std::int64_t>(py) << kSubpixelBits;
  return InsideEdge(t, 0, 1, x, y) && InsideEdge(t, 1, 2, x, y) && InsideEdge(t, 2, 0, x, y);
}

std::int32_t Evaluate(std::uint32_t value, std::int32_t dx, std::int32_t dy, int ox, int oy) {
  // Unsigned arithmetic, so large offsets wrap instead of overflowing, as TexturePlanes::At does
  // on the fast path.
  return static_cast<std::int32_t>(value + static_cast<std::uint32_t>(dx) * static_cast<std::uint32_t>(ox) +
                                   static_cast<std::uint32_t>(dy) * static_cast<std::uint32_t>(oy));
}

void ShadePixel(const TriangleSetup& t, const DrawState& s, const RenderTarget& target, int px, int py) {
  const int ox = px - t.referenceX;
  const int oy = py - t.referenceY;
  // DrawState keeps depthTest false without a depth buffer, so depth is only dereferenced when it
  // exists.
  float* depth = s.depthTest ? &target.depth[py * target.width + px] : nullptr;
  if (depth) {
    const float z = DepthAt(t, px, py);
    // A failed test leaves both colour and depth as they were.
    if (!DepthPasses(s.depthFunction, z, *depth)) return;
    if (s.depthWrite) *depth = z;
  }
  std::uint32_t diffuse = 0;
  for (int c = 0; c < 4; ++c) {
    // Channel c goes to byte c, giving 0xAARRGGBB with c = 3 as alpha.
    diffuse |= ColourFromFixed(Evaluate(t.colour[c], t.colourDx[c], t.colourDy[c], ox, oy)) << (8 * c);
  }
  std::uint32_t texel = 0;
  if (s.textured) {
    texel = SampleTexture(s, t.filter, Evaluate(t.u, t.uDx, t.uDy, ox, oy), Evaluate(t.v, t.vDx, t.vDy, ox, oy));
  }
  std::uint32_t& pixel = target.colour[py * target.width + px];
  pixel = BlendPixel(s, CombineStage(s, texel, diffuse), pixel);
}

}  // namespace

void RasteriseReference(const TriangleSetup& t, const DrawState& s, const RenderTarget& target, RowBand rows) {
  for (int py = t.rowBegin; py < t.rowEnd; ++py) {
    // Rows outside the band belong to another thread's call.
    if (!rows.Owns(py)) continue;
    for (int px = t.columnBegin; px < t.columnEnd; ++px) {
      if (Covers(t, px, py)) ShadePixel(t, s, target, px, py);
    }
  }
}

}  // namespace platform::d3d8
