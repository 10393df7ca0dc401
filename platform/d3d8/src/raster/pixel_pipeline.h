// The pixel pipeline one pixel at a time: depth test, texture sampling,
// texture stage 0, blending. The reference rasteriser and the generic span
// kernel use these; the SIMD kernels reproduce them exactly.
#pragma once

#include <algorithm>
#include <cstdint>

#include "pixel_math.h"
#include "raster_types.h"

namespace platform::d3d8 {

inline bool DepthPasses(DepthFunction function, float z, float stored) {
  switch (function) {
    case DepthFunction::Never: return false;
    case DepthFunction::Less: return z < stored;
    case DepthFunction::Equal: return z == stored;
    case DepthFunction::LessEqual: return z <= stored;
    case DepthFunction::Greater: return z > stored;
    case DepthFunction::NotEqual: return z != stored;
    case DepthFunction::GreaterEqual: return z >= stored;
    case DepthFunction::Always: return true;
  }
  return false;
}

inline int AddressTexel(int index, int size, bool clamp) {
  if (clamp) return index < 0 ? 0 : index >= size ? size - 1 : index;
  return index & (size - 1);
}

// The texel at texture coordinates (u, v), 16.16 in texels.
inline std::uint32_t SampleTexture(const DrawState& s, Filter filter, std::int32_t u, std::int32_t v) {
  const TextureView& tex = s.texture;
  const auto at = [&tex](int x, int y) { return tex.texels[y * tex.stride + x]; };
  if (filter == Filter::Point) {
    // Texel centres lie on half-integers: pixel coordinate u hits texel floor(u).
    return at(AddressTexel(u >> kAttributeFractionBits, tex.width, s.clampU),
              AddressTexel(v >> kAttributeFractionBits, tex.height, s.clampV));
  }
  // Clamping pins the sample point itself, so the outer texel of a
  // footprint at the edge weighs nothing.
  std::int32_t su = static_cast<std::int32_t>(static_cast<std::uint32_t>(u) - kAttributeHalf);
  std::int32_t sv = static_cast<std::int32_t>(static_cast<std::uint32_t>(v) - kAttributeHalf);
  if (s.clampU) su = std::clamp(su, 0, (tex.width - 1) << kAttributeFractionBits);
  if (s.clampV) sv = std::clamp(sv, 0, (tex.height - 1) << kAttributeFractionBits);
  const int x0 = su >> kAttributeFractionBits;
  const int y0 = sv >> kAttributeFractionBits;
  const int xa = AddressTexel(x0, tex.width, s.clampU);
  const int xb = AddressTexel(x0 + 1, tex.width, s.clampU);
  const int ya = AddressTexel(y0, tex.height, s.clampV);
  const int yb = AddressTexel(y0 + 1, tex.height, s.clampV);
  const std::uint32_t t00 = at(xa, ya), t10 = at(xb, ya), t01 = at(xa, yb), t11 = at(xb, yb);
  const FilterWeights weights = FilterWeightsAt(su, sv);
  std::uint32_t texel = 0;
  for (int c = 0; c < 4; ++c) {
    texel |= BilinearChannel(Channel(t00, c), Channel(t10, c), Channel(t01, c), Channel(t11, c), weights) << (8 * c);
  }
  return texel;
}

inline std::uint32_t StageChannel(StageOperation op, StageArgument arg1, StageArgument arg2, std::uint32_t texel,
                                  std::uint32_t diffuse) {
  const std::uint32_t a = arg1 == StageArgument::Texture ? texel : diffuse;
  const std::uint32_t b = arg2 == StageArgument::Texture ? texel : diffuse;
  switch (op) {
    case StageOperation::Disable: return diffuse;
    case StageOperation::SelectArg1: return a;
    case StageOperation::SelectArg2: return b;
    case StageOperation::Modulate: return Mul255(a, b);
  }
  return diffuse;
}

// Texture stage 0: without a texture (or with the stage disabled) the
// diffuse colour passes through.
inline std::uint32_t CombineStage(const DrawState& s, std::uint32_t texel, std::uint32_t diffuse) {
  if (!s.textured) return diffuse;
  std::uint32_t out = 0;
  for (int c = 0; c < 3; ++c) {
    out |= StageChannel(s.colourOperation, s.colourArg1, s.colourArg2, Channel(texel, c), Channel(diffuse, c))
           << (8 * c);
  }
  out |= StageChannel(s.alphaOperation, s.alphaArg1, s.alphaArg2, Channel(texel, 3), Channel(diffuse, 3)) << 24;
  return out;
}

inline std::uint32_t BlendWeight(BlendFactor factor, std::uint32_t sourceChannel, std::uint32_t sourceAlpha) {
  switch (factor) {
    case BlendFactor::Zero: return 0;
    case BlendFactor::One: return 255;
    case BlendFactor::SourceColour: return sourceChannel;
    case BlendFactor::InverseSourceColour: return 255 - sourceChannel;
    case BlendFactor::SourceAlpha: return sourceAlpha;
    case BlendFactor::InverseSourceAlpha: return 255 - sourceAlpha;
  }
  return 0;
}

// The pixel written to an X8R8G8B8 target: blended channels, saturated,
// and the unused top byte set.
inline std::uint32_t BlendPixel(const DrawState& s, std::uint32_t source, std::uint32_t destination) {
  if (!s.blend) return source | 0xFF000000u;
  const std::uint32_t alpha = Channel(source, 3);
  std::uint32_t out = 0xFF000000u;
  for (int c = 0; c < 3; ++c) {
    const std::uint32_t sc = Channel(source, c);
    const std::uint32_t dc = Channel(destination, c);
    const std::uint32_t sum = sc * BlendWeight(s.sourceBlend, sc, alpha) + dc * BlendWeight(s.destinationBlend, sc, alpha);
    const std::uint32_t value = Div255(sum);
    out |= (value > 255 ? 255 : value) << (8 * c);
  }
  return out;
}

}  // namespace platform::d3d8
