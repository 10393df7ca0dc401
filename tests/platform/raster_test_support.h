// Shared by the tests of the fast rasteriser's parts, which draw below the
// device: triangles set up as the device sets them up, a small target, a
// texture kept as the device keeps it, and the reference rasteriser's
// answers to hold each part to.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <d3d8.h>

#include "raster_types.h"
#include "reference_rasteriser.h"
#include "texel_cache.h"
#include "triangle_setup.h"

namespace raster_test {

using platform::d3d8::DrawState;
using platform::d3d8::RasterVertex;
using platform::d3d8::TriangleSetup;

// Small enough that every pixel is checked, large enough for spans longer
// than a vector and shapes cut by the edges.
constexpr int kWidth = 96;
constexpr int kHeight = 64;

// A colour target (and depth buffer) of kWidth x kHeight.
struct Canvas {
  std::vector<std::uint32_t> colour = std::vector<std::uint32_t>(kWidth * kHeight, 0xFF000000u);
  std::vector<float> depth = std::vector<float>(kWidth * kHeight, 1.0f);

  platform::d3d8::RenderTarget Target() { return {colour.data(), depth.data(), kWidth, kHeight, nullptr}; }
  std::uint32_t At(int x, int y) const { return colour[y * kWidth + x]; }
};

// An A8R8G8B8 texture of `width` x `height` texels, row by row, in the form
// the rasteriser samples.
class Texture {
 public:
  Texture(int width, int height, const std::vector<std::uint32_t>& argb)
      : cache_(D3DFMT_A8R8G8B8, width, height) {
    cache_.Update(reinterpret_cast<const std::uint8_t*>(argb.data()), static_cast<std::size_t>(width) * 4);
  }
  platform::d3d8::TextureView View() const { return cache_.View(); }

 private:
  platform::d3d8::TexelCache cache_;
};

// Texels with random colour and alpha inside a diamond that fills the
// texture's middle and none outside it: a box with dark corners.
inline std::vector<std::uint32_t> DiamondTexels(int width, int height, std::mt19937& random) {
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float across = std::abs(x - (width - 1) / 2.0f) / (width * 0.4f);
      const float down = std::abs(y - (height - 1) / 2.0f) / (height * 0.4f);
      argb[y * width + x] = across + down > 1.0f ? 0u : static_cast<std::uint32_t>(random()) | 0x01010101u;
    }
  }
  return argb;
}

// Stage 0 modulating the texture by white, clamped, sampled by `filter`,
// blended by `source` and `destination`; no depth test, no culling.
inline DrawState TexturedState(const platform::d3d8::TextureView& texture, platform::d3d8::Filter filter,
                               platform::d3d8::BlendFactor source, platform::d3d8::BlendFactor destination) {
  DrawState s;
  s.blend = true;
  s.sourceBlend = source;
  s.destinationBlend = destination;
  s.cull = platform::d3d8::CullMode::None;
  s.textured = true;
  s.texture = texture;
  s.magnification = s.minification = filter;
  s.clampU = s.clampV = true;
  return s;
}

// Untextured, unblended, no depth test, no culling.
inline DrawState PlainState() {
  DrawState s;
  s.cull = platform::d3d8::CullMode::None;
  return s;
}

inline float Uniform(std::mt19937& random, float low, float high) {
  return low + (high - low) * static_cast<float>(random() % 100000) / 100000.0f;
}

// A square turned by a random angle around (cx, cy), corners in strip
// order, with texture coordinates from (u0, v0) to (u1, v1): as a small
// sprite is drawn.
inline std::vector<RasterVertex> TurnedSquare(std::mt19937& random, float cx, float cy, float half, float u0,
                                              float v0, float u1, float v1) {
  const float angle = Uniform(random, 0.0f, 6.2832f);
  const float c = std::cos(angle) * half, s = std::sin(angle) * half;
  const std::uint32_t white = 0xFFFFFFFFu;
  return {{cx - c + s, cy - s - c, 0.5f, white, u0, v0},
          {cx + c + s, cy + s - c, 0.5f, white, u1, v0},
          {cx - c - s, cy - s + c, 0.5f, white, u0, v1},
          {cx + c - s, cy + s + c, 0.5f, white, u1, v1}};
}

// The two triangles of a four-corner strip, as the device assembles them;
// false for a triangle the setup drops.
inline bool SetUpStrip(const std::vector<RasterVertex>& v, const DrawState& s, TriangleSetup* first,
                       TriangleSetup* second) {
  const bool a = platform::d3d8::SetUpTriangle(v[0], v[1], v[2], s, kWidth, kHeight, first);
  const bool b = platform::d3d8::SetUpTriangle(v[1], v[3], v[2], s, kWidth, kHeight, second);
  return a && b;
}

// Which pixels the reference rasteriser covers with `t`, row by row.
inline std::vector<bool> CoveredByReference(const TriangleSetup& t) {
  Canvas canvas;
  canvas.colour.assign(canvas.colour.size(), 0u);
  DrawState s = PlainState();
  TriangleSetup white = t;
  for (int c = 0; c < 4; ++c) {
    white.colour[c] = 255u << 16;
    white.colourDx[c] = white.colourDy[c] = 0;
  }
  platform::d3d8::RasteriseReference(white, s, canvas.Target(), platform::d3d8::kAllRows);
  std::vector<bool> covered(canvas.colour.size());
  for (std::size_t i = 0; i < covered.size(); ++i) covered[i] = canvas.colour[i] != 0u;
  return covered;
}

}  // namespace raster_test
