// What the rasteriser works on: canonical vertices, the render target, a
// texture ready for sampling and the draw state derived from the device's
// render and texture stage states. None of it knows about COM objects.
#pragma once

#include <cstdint>

namespace platform::d3d8 {

// A pre-transformed vertex in pixels (centres on integer coordinates, y
// down). A vertex format without a diffuse colour gives opaque white, one
// without texture coordinates gives (0, 0).
struct RasterVertex {
  float x, y, z;
  std::uint32_t diffuse;
  float u, v;
};

// Colour as 0xXXRRGGBB words (the X byte is always written as 0xFF) and
// depth as floats in 0..1, both `width` entries per row.
struct LevelRun;  // level_runs.h

struct RenderTarget {
  std::uint32_t* colour;
  float* depth;  // null when the device has no depth buffer
  int width;
  int height;
  // One per depth row, kept by the fast path's writes of depth; null on
  // the reference path and without a depth buffer.
  LevelRun* levelRuns;
};

// Texels outside the box [x0, x1] x [y0, y1] (inclusive) are zero in the
// channels the box is for; an empty box has x0 > x1. So are texels outside
// the diagonal bands x + y in [sum0, sum1] and x - y in [difference0,
// difference1], which cut the box's corners: small sprites whose lit
// texels form a cross or a diamond have dark corners.
struct TexelBox {
  int x0, y0, x1, y1;
  int sum0, sum1, difference0, difference1;
};

// Bits of TextureView::footprintContent.
constexpr std::uint8_t kColourContent = 1;  // red, green or blue non-zero
constexpr std::uint8_t kAlphaContent = 2;   // alpha non-zero

// A texture ready for sampling (texel_cache.h keeps it).
struct TextureView {
  // Texels widened to 0xAARRGGBB words. Rows are `stride` = width + 1
  // words apart and there are height + 1 of them: the extra column repeats
  // column 0 and the extra row repeats row 0, so a bilinear footprint is
  // always (x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1) in memory, for
  // wrapped and for clamped addressing alike (clamping pins the
  // coordinate, which makes the extra texel's weight zero).
  const std::uint32_t* texels;
  // For the footprint whose top-left texel is texels[i], which of
  // kColourContent and kAlphaContent any of its four texels has: a group
  // of pixels whose footprints all lack what the blending needs leaves the
  // target as it is, and finding that out costs a byte per pixel.
  const std::uint8_t* footprintContent;
  int width;
  int height;
  int stride;
  // Where red, green or blue is non-zero (additive blending adds nothing
  // elsewhere), and where alpha is (alpha blending changes nothing
  // elsewhere).
  TexelBox colourBox;
  TexelBox alphaBox;
};

enum class BlendFactor : std::uint8_t { Zero, One, SourceColour, InverseSourceColour, SourceAlpha, InverseSourceAlpha };
enum class DepthFunction : std::uint8_t { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class CullMode : std::uint8_t { None, Clockwise, CounterClockwise };
enum class Filter : std::uint8_t { Point, Linear };
// Stage 0's operations. Its CURRENT argument is the diffuse colour.
enum class StageOperation : std::uint8_t { Disable, SelectArg1, SelectArg2, Modulate };
enum class StageArgument : std::uint8_t { Diffuse, Texture };

struct DrawState {
  bool blend = false;
  BlendFactor sourceBlend = BlendFactor::One;
  BlendFactor destinationBlend = BlendFactor::Zero;
  bool depthTest = false;  // false also when there is no depth buffer
  bool depthWrite = false;
  DepthFunction depthFunction = DepthFunction::LessEqual;
  CullMode cull = CullMode::CounterClockwise;
  bool flatShading = false;
  bool textured = false;  // a texture is bound to stage 0 and the stage is not disabled
  TextureView texture{};
  Filter magnification = Filter::Point;
  Filter minification = Filter::Point;
  bool clampU = false;
  bool clampV = false;
  StageOperation colourOperation = StageOperation::Modulate;
  StageArgument colourArg1 = StageArgument::Texture;
  StageArgument colourArg2 = StageArgument::Diffuse;
  StageOperation alphaOperation = StageOperation::Modulate;
  StageArgument alphaArg1 = StageArgument::Texture;
  StageArgument alphaArg2 = StageArgument::Diffuse;
};

// The rows [begin, end) one rasteriser call may touch: the whole target,
// or one thread's band of it.
struct RowBand {
  int begin;
  int end;

  bool Owns(int row) const { return row >= begin && row < end; }
};
constexpr RowBand kAllRows{0, 1 << 30};

}  // namespace platform::d3d8
