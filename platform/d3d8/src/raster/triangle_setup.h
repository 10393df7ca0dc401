// Triangle setup: everything about one triangle that does not depend on
// the pixel, computed once and shared by every rasteriser path and worker,
// so that all of them see the same edges and the same attribute planes.
#pragma once

#include <cstdint>

#include "raster_types.h"

namespace platform::d3d8 {

// Vertex positions are snapped to 1/256 pixel. Triangles with a vertex
// further than this from the origin (or not finite) are dropped: that keeps
// every edge product within 64 bits, thousands of screens away.
constexpr int kSubpixelBits = 8;
constexpr double kGuardBand = 2097152.0;  // 2^21 pixels

// Texture coordinates are kept within this many texels of zero (wrapped
// coordinates first move by whole turns), so 16.16 values cannot overflow.
constexpr double kTexelCoordinateLimit = 16384.0;

// Where a quad joined from two halves whose texture planes differ passes
// from its left half to its right half. On the rows its shared edge
// (corners `top` to `bottom`) serves, the pixels from that edge on are the
// right half's; rows above the edge and rows below it lie wholly in one
// half each.
struct HalfSplit {
  int top, bottom;  // top is not lower than bottom
  bool aboveIsRight, belowIsRight;
  // The right half's texture planes, from the quad's reference pixel.
  std::uint32_t u, v;
  std::int32_t uDx, uDy, vDx, vDy;
  // The most the two halves' planes differ by anywhere in the quad, in
  // 16.16 texels: a texel box clip made from the left half's planes and
  // widened by this holds every pixel of the right half that it must.
  std::int64_t slack;
};

struct TriangleSetup {
  // Snapped corners, ordered so that the doubled signed area is positive,
  // i.e. clockwise on the screen (y grows downwards). Three, or four once
  // MergeIntoQuad (quad_merge.h) has joined the next triangle.
  std::int64_t x[4];
  std::int64_t y[4];
  int corners;
  // Pixels the triangle may cover: [columnBegin, columnEnd) x
  // [rowBegin, rowEnd), already within the target.
  int columnBegin, columnEnd;
  int rowBegin, rowEnd;
  // Attribute planes: the value at pixel (px, py) is
  // value + dx * (px - referenceX) + dy * (py - referenceY), in wrapping
  // 32-bit arithmetic for the fixed-point ones (pixel_math.h gives the
  // formats), so stepping and direct evaluation give the same bits.
  int referenceX, referenceY;
  std::uint32_t colour[4];  // blue, green, red, alpha
  std::int32_t colourDx[4], colourDy[4];
  bool colourConstantAlongRows;  // every colourDx is 0
  std::uint32_t u, v;
  std::int32_t uDx, uDy, vDx, vDy;
  float z, zDx, zDy;  // depth: (z + zDx * dx) + zDy * dy, clamped to 0..1
  Filter filter;      // magnification or minification, by the texel footprint
  // A quad whose halves' texture planes differ (MergeIntoQuad): u and v
  // above are its left half's, `halves` gives the right half's.
  bool split;
  HalfSplit halves;
};

// False when the triangle is culled, has no area, lies outside the target
// or the guard band. The flat colour, if any, comes from v0.
bool SetUpTriangle(const RasterVertex& v0, const RasterVertex& v1, const RasterVertex& v2, const DrawState& state,
                   int targetWidth, int targetHeight, TriangleSetup* setup);

// The depth of pixel (px, py), in the one order every path uses.
inline float DepthAt(const TriangleSetup& t, int px, int py) {
  const float z = (t.z + t.zDx * static_cast<float>(px - t.referenceX)) + t.zDy * static_cast<float>(py - t.referenceY);
  return z < 0.0f ? 0.0f : z > 1.0f ? 1.0f : z;
}

}  // namespace platform::d3d8
