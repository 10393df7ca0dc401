#include "triangle_setup.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "pixel_math.h"

namespace platform::d3d8 {

namespace {

constexpr double kSubpixel = 1 << kSubpixelBits;
constexpr double kFixedOne = 1 << kAttributeFractionBits;
// Gradients beyond this belong to slivers thinner than 1/128 pixel; they
// are saturated (the clamp of the final value hides the difference).
constexpr double kGradientLimit = 1073741824.0;  // 2^30

// Round to nearest, ties to even (the default rounding mode). Inline, one
// instruction, since the raster sources build without errno from maths.
std::int64_t RoundToInt64(double x) { return std::llrint(x); }

bool Snap(float coordinate, std::int64_t* snapped) {
  const double c = coordinate;
  if (!(c >= -kGuardBand && c <= kGuardBand)) return false;  // also rejects NaN
  *snapped = RoundToInt64(c * kSubpixel);
  return true;
}

// The plane of one attribute over the triangle, in pixels.
struct Geometry {
  double x0, y0;
  double dx1, dy1, dx2, dy2;
  double area;
  double referenceX, referenceY;
};

struct Plane {
  double dx, dy, atReference;
};

Plane PlaneOf(const Geometry& g, double a0, double a1, double a2) {
  const double da1 = a1 - a0;
  const double da2 = a2 - a0;
  Plane p;
  p.dx = (da1 * g.dy2 - da2 * g.dy1) / g.area;
  p.dy = (da2 * g.dx1 - da1 * g.dx2) / g.area;
  p.atReference = a0 + p.dx * (g.referenceX - g.x0) + p.dy * (g.referenceY - g.y0);
  return p;
}

std::int32_t FixedGradient(double gradient) {
  return static_cast<std::int32_t>(RoundToInt64(std::clamp(gradient * kFixedOne, -kGradientLimit, kGradientLimit)));
}

// Wraps modulo 2^32 on purpose: only values inside the triangle must be
// right, and those are small.
std::uint32_t FixedValue(double value) {
  constexpr double kLimit = 4611686018427387904.0;  // 2^62
  return static_cast<std::uint32_t>(RoundToInt64(std::clamp(value * kFixedOne, -kLimit, kLimit)));
}

void SetColourPlanes(const Geometry& g, const RasterVertex* v[3], bool flat, TriangleSetup* t) {
  if (flat) {
    // The plane of a constant: the same as PlaneOf gives, without the work.
    for (int channel = 0; channel < 4; ++channel) {
      t->colour[channel] = Channel(v[0]->diffuse, channel) << kAttributeFractionBits;
      t->colourDx[channel] = t->colourDy[channel] = 0;
    }
    t->colourConstantAlongRows = true;
    return;
  }
  bool rowsConstant = true;
  for (int channel = 0; channel < 4; ++channel) {
    const double c0 = Channel(v[0]->diffuse, channel);
    const double c1 = Channel(v[1]->diffuse, channel);
    const double c2 = Channel(v[2]->diffuse, channel);
    const Plane p = PlaneOf(g, c0, c1, c2);
    t->colour[channel] = FixedValue(p.atReference);
    t->colourDx[channel] = FixedGradient(p.dx);
    t->colourDy[channel] = FixedGradient(p.dy);
    rowsConstant = rowsConstant && t->colourDx[channel] == 0;
  }
  t->colourConstantAlongRows = rowsConstant;
}

// Texel coordinates of the three vertices along one axis: scaled by the
// texture's size, moved by whole turns when wrapping, kept within limits.
void TexelCoordinates(double c0, double c1, double c2, int size, bool clamp, double out[3]) {
  out[0] = c0 * size;
  out[1] = c1 * size;
  out[2] = c2 * size;
  const double turns = clamp ? 0.0 : std::floor(c0) * size;
  for (int i = 0; i < 3; ++i) {
    out[i] = std::clamp(out[i] - turns, -kTexelCoordinateLimit, kTexelCoordinateLimit);
  }
}

void SetTexturePlanes(const Geometry& g, const RasterVertex* v[3], const DrawState& state, TriangleSetup* t) {
  double us[3];
  double vs[3];
  TexelCoordinates(v[0]->u, v[1]->u, v[2]->u, state.texture.width, state.clampU, us);
  TexelCoordinates(v[0]->v, v[1]->v, v[2]->v, state.texture.height, state.clampV, vs);
  const Plane pu = PlaneOf(g, us[0], us[1], us[2]);
  const Plane pv = PlaneOf(g, vs[0], vs[1], vs[2]);
  t->u = FixedValue(pu.atReference);
  t->v = FixedValue(pv.atReference);
  t->uDx = FixedGradient(pu.dx);
  t->uDy = FixedGradient(pu.dy);
  t->vDx = FixedGradient(pv.dx);
  t->vDy = FixedGradient(pv.dy);
  // More than one texel per pixel along either screen axis: minification.
  const double alongX = pu.dx * pu.dx + pv.dx * pv.dx;
  const double alongY = pu.dy * pu.dy + pv.dy * pv.dy;
  t->filter = std::max(alongX, alongY) > 1.0 ? state.minification : state.magnification;
}

// The corners snapped, in clockwise order (`v` reordered alike, v0 kept
// first for flat shading); false for a triangle with a corner outside the
// guard band, without area, or culled.
bool SnapCorners(const RasterVertex* v[3], CullMode cull, TriangleSetup* t) {
  t->corners = 3;
  for (int i = 0; i < 3; ++i) {
    if (!Snap(v[i]->x, &t->x[i]) || !Snap(v[i]->y, &t->y[i])) return false;
    if (!std::isfinite(v[i]->z)) return false;
  }

  // Doubled signed area; positive means clockwise on the screen.
  const std::int64_t area = (t->x[1] - t->x[0]) * (t->y[2] - t->y[0]) - (t->x[2] - t->x[0]) * (t->y[1] - t->y[0]);
  if (area == 0) return false;
  if (cull == CullMode::Clockwise && area > 0) return false;
  if (cull == CullMode::CounterClockwise && area < 0) return false;
  if (area < 0) {
    std::swap(t->x[1], t->x[2]);
    std::swap(t->y[1], t->y[2]);
    std::swap(v[1], v[2]);
  }
  return true;
}

// The pixels the triangle may cover, within the target; false for none.
bool FindPixelBounds(int targetWidth, int targetHeight, TriangleSetup* t) {
  // Pixel centres lie on integers, and the top-left rule keeps a centre on
  // a top or left edge: the first row inside is ceil(min y), the last
  // before ceil(max y); columns alike.
  const auto ceilPixel = [](std::int64_t fixed) { return (fixed + (1 << kSubpixelBits) - 1) >> kSubpixelBits; };
  const std::int64_t minX = std::min({t->x[0], t->x[1], t->x[2]});
  const std::int64_t maxX = std::max({t->x[0], t->x[1], t->x[2]});
  const std::int64_t minY = std::min({t->y[0], t->y[1], t->y[2]});
  const std::int64_t maxY = std::max({t->y[0], t->y[1], t->y[2]});
  t->columnBegin = static_cast<int>(std::clamp<std::int64_t>(ceilPixel(minX), 0, targetWidth));
  t->columnEnd = static_cast<int>(std::clamp<std::int64_t>(ceilPixel(maxX), 0, targetWidth));
  t->rowBegin = static_cast<int>(std::clamp<std::int64_t>(ceilPixel(minY), 0, targetHeight));
  t->rowEnd = static_cast<int>(std::clamp<std::int64_t>(ceilPixel(maxY), 0, targetHeight));
  return t->columnBegin < t->columnEnd && t->rowBegin < t->rowEnd;
}

// The snapped triangle in pixels, planes referred to its first pixel.
Geometry GeometryOf(const TriangleSetup& t) {
  Geometry g;
  g.x0 = static_cast<double>(t.x[0]) / kSubpixel;
  g.y0 = static_cast<double>(t.y[0]) / kSubpixel;
  g.dx1 = static_cast<double>(t.x[1] - t.x[0]) / kSubpixel;
  g.dy1 = static_cast<double>(t.y[1] - t.y[0]) / kSubpixel;
  g.dx2 = static_cast<double>(t.x[2] - t.x[0]) / kSubpixel;
  g.dy2 = static_cast<double>(t.y[2] - t.y[0]) / kSubpixel;
  g.area = g.dx1 * g.dy2 - g.dx2 * g.dy1;
  g.referenceX = t.referenceX;
  g.referenceY = t.referenceY;
  return g;
}

}  // namespace

bool SetUpTriangle(const RasterVertex& v0, const RasterVertex& v1, const RasterVertex& v2, const DrawState& state,
                   int targetWidth, int targetHeight, TriangleSetup* t) {
  const RasterVertex* v[3] = {&v0, &v1, &v2};
  if (!SnapCorners(v, state.cull, t) || !FindPixelBounds(targetWidth, targetHeight, t)) return false;
  t->referenceX = t->columnBegin;
  t->referenceY = t->rowBegin;
  const Geometry g = GeometryOf(*t);

  SetColourPlanes(g, v, state.flatShading, t);
  if (state.depthTest) {
    const Plane pz = PlaneOf(g, v[0]->z, v[1]->z, v[2]->z);
    t->z = static_cast<float>(pz.atReference);
    t->zDx = static_cast<float>(pz.dx);
    t->zDy = static_cast<float>(pz.dy);
  } else {
    t->z = t->zDx = t->zDy = 0.0f;  // never read
  }
  t->split = false;
  t->halves = {};
  if (state.textured) {
    SetTexturePlanes(g, v, state, t);
  } else {
    t->u = t->v = 0;
    t->uDx = t->uDy = t->vDx = t->vDy = 0;
    t->filter = Filter::Point;
  }
  return true;
}

}  // namespace platform::d3d8
