// The texel-box cut against the reference rasteriser's sampling: every
// pixel whose sample, taken as the reference takes it, holds what the
// blending needs (colour for adding, alpha for alpha blending) lies on a
// row the clip walks and in the span it leaves; and of small turned
// sprites with dark corners it leaves out most pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "pixel_pipeline.h"
#include "quad_merge.h"
#include "raster_test_support.h"
#include "span_walker.h"
#include "texel_box_clip.h"

namespace {

using namespace raster_test;
using platform::d3d8::BlendFactor;
using platform::d3d8::Filter;

struct ClipCase {
  Filter filter;
  bool add;  // adding needs colour (the colour box), else alpha blending needs alpha
};

std::string NameOf(const ClipCase& c) {
  return std::string(c.filter == Filter::Linear ? "Linear" : "Point") + (c.add ? "Add" : "Alpha");
}

void PrintTo(const ClipCase& c, std::ostream* out) { *out << NameOf(c); }

// A diamond of lit texels with holes in colour alone and in alpha alone,
// so that the colour box and the alpha box differ.
std::vector<std::uint32_t> SpriteTexels(std::mt19937& random) {
  std::vector<std::uint32_t> texels = DiamondTexels(64, 16, random);
  for (std::uint32_t& t : texels) {
    switch (random() % 8) {
      case 0: t &= 0xFF000000u; break;
      case 1: t &= 0x00FFFFFFu; break;
      default: break;
    }
  }
  return texels;
}

// The texel the reference samples at pixel (x, y) of `t`.
std::uint32_t ReferenceSample(const TriangleSetup& t, const DrawState& s, int x, int y) {
  const std::uint32_t ox = static_cast<std::uint32_t>(x - t.referenceX);
  const std::uint32_t oy = static_cast<std::uint32_t>(y - t.referenceY);
  const auto at = [&](std::uint32_t value, std::int32_t dx, std::int32_t dy) {
    return static_cast<std::int32_t>(value + static_cast<std::uint32_t>(dx) * ox + static_cast<std::uint32_t>(dy) * oy);
  };
  return platform::d3d8::SampleTexture(s, t.filter, at(t.u, t.uDx, t.uDy), at(t.v, t.vDx, t.vDy));
}

// The pixels of `shape` the clip leaves, row by row, on the rows it walks.
std::vector<bool> LeftByClip(const TriangleSetup& shape, const DrawState& s, const platform::d3d8::TexelBox& box) {
  std::vector<bool> left(kWidth * kHeight);
  platform::d3d8::TexelBoxClip clip;
  if (!clip.Init(shape, s.texture, box, s.magnification == Filter::Linear)) return left;
  platform::d3d8::SpanWalker walker(shape, kWidth, clip.Rows(platform::d3d8::kAllRows));
  for (platform::d3d8::SpanRows spans; walker.Next(&spans);) {
    clip.Clip(&spans);
    for (int r = 0; r < spans.count; ++r) {
      for (int x = spans.x0[r]; x < spans.x1[r]; ++x) left[(spans.first + r) * kWidth + x] = true;
    }
  }
  return left;
}

class TexelBoxClipAgainstReference : public ::testing::TestWithParam<ClipCase> {
 protected:
  DrawState StateFor(const Texture& texture) const {
    const bool add = GetParam().add;
    return TexturedState(texture.View(), GetParam().filter, add ? BlendFactor::One : BlendFactor::SourceAlpha,
                         add ? BlendFactor::One : BlendFactor::InverseSourceAlpha);
  }
  const platform::d3d8::TexelBox& BoxOf(const DrawState& s) const {
    return GetParam().add ? s.texture.colourBox : s.texture.alphaBox;
  }
  // What the blending needs of a texel to change a pixel.
  std::uint32_t Needed() const { return GetParam().add ? 0x00FFFFFFu : 0xFF000000u; }
};

// Turned squares showing the whole sprite or a magnified part of it (a
// texel then spans pixels, which shows a cut too tight by one), also past
// its edges, where clamping repeats the edge texels; merged into quads as
// the fast path merges them, so split quads are clipped too.
TEST_P(TexelBoxClipAgainstReference, KeepsEveryPixelWhoseSampleCounts) {
  std::mt19937 random(GetParam().add ? 17 : 23);
  const Texture texture(64, 16, SpriteTexels(random));
  const DrawState s = StateFor(texture);
  int counting = 0;
  for (int i = 0; i < 300; ++i) {
    const float zoom = i % 2 ? 1.0f : Uniform(random, 0.1f, 0.5f);
    const float pan = Uniform(random, -0.3f, 0.3f);
    const auto part = [&](float at) { return 0.5f + (at - 0.5f) * zoom + pan * (1.0f - zoom); };
    const std::vector<RasterVertex> corners = TurnedSquare(
        random, Uniform(random, 0.0f, kWidth), Uniform(random, 0.0f, kHeight), Uniform(random, 2.0f, 30.0f),
        part(Uniform(random, -0.2f, 0.3f)), part(Uniform(random, -0.2f, 0.3f)), part(Uniform(random, 0.7f, 1.2f)),
        part(Uniform(random, 0.7f, 1.2f)));
    TriangleSetup halves[2];
    if (!SetUpStrip(corners, s, &halves[0], &halves[1])) continue;
    TriangleSetup shape = halves[0];
    const bool merged = platform::d3d8::MergeIntoQuad(&shape, halves[1], false);

    // Each pixel whose sample counts, by the half that covers it.
    std::vector<bool> counts(kWidth * kHeight);
    std::vector<std::uint32_t> sample(kWidth * kHeight);
    for (int h = 0; h < 2; ++h) {
      if (!merged && h == 1) break;
      const std::vector<bool> inHalf = CoveredByReference(halves[h]);
      for (int p = 0; p < kWidth * kHeight; ++p) {
        if (!inHalf[p]) continue;
        sample[p] = ReferenceSample(halves[h], s, p % kWidth, p / kWidth);
        counts[p] = (sample[p] & Needed()) != 0;
        counting += counts[p];
      }
    }

    const std::vector<bool> left = LeftByClip(shape, s, BoxOf(s));
    for (int p = 0; p < kWidth * kHeight; ++p) {
      ASSERT_TRUE(left[p] || !counts[p]) << "square " << i << (merged ? " (a quad)" : " (a triangle)") << ": pixel "
                                         << p % kWidth << "," << p / kWidth << " samples 0x" << std::hex
                                         << sample[p] << " yet was cut";
    }
  }
  EXPECT_GT(counting, 1000) << "too few pixels whose sample counts";
}

// A sprite lit only in a diamond around its middle, turned: the box and
// its bands leave its dark corners out, all but a pixel's margin.
TEST_P(TexelBoxClipAgainstReference, LeavesOutASpritesDarkCorners) {
  std::vector<std::uint32_t> texels(32 * 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) texels[y * 32 + x] = std::abs(x - 15.5f) + std::abs(y - 15.5f) < 8.0f ? ~0u : 0u;
  }
  const Texture texture(32, 32, texels);
  const DrawState s = StateFor(texture);
  std::mt19937 random(9);
  int covered = 0, left = 0;
  for (int i = 0; i < 20; ++i) {
    TriangleSetup halves[2];
    ASSERT_TRUE(SetUpStrip(TurnedSquare(random, kWidth / 2.0f, kHeight / 2.0f, 20.0f, 0, 0, 1, 1), s, &halves[0],
                           &halves[1]));
    TriangleSetup shape = halves[0];
    ASSERT_TRUE(platform::d3d8::MergeIntoQuad(&shape, halves[1], false));
    const std::vector<bool> walked = CoveredByReference(halves[0]), walked2 = CoveredByReference(halves[1]);
    const std::vector<bool> kept = LeftByClip(shape, s, BoxOf(s));
    for (int p = 0; p < kWidth * kHeight; ++p) {
      covered += walked[p] || walked2[p];
      left += kept[p];
    }
  }
  // The diamond is an eighth of the texture, its box a quarter: with the
  // margin the clip keeps, the bands leave under a fifth of the pixels.
  EXPECT_LT(left * 5, covered) << "the clip left " << left << " of " << covered << " pixels";
}

INSTANTIATE_TEST_SUITE_P(FiltersAndBlendings, TexelBoxClipAgainstReference,
                         ::testing::Values(ClipCase{Filter::Point, true}, ClipCase{Filter::Point, false},
                                           ClipCase{Filter::Linear, true}, ClipCase{Filter::Linear, false}),
                         [](const ::testing::TestParamInfo<ClipCase>& info) { return NameOf(info.param); });

}  // namespace
