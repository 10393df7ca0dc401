// The walk stage against the reference rasteriser: the runs SpanWalker
// gives are exactly the pixels the reference's edge functions cover, for
// triangles and for the quads merged from two, on every row of a band, and
// a split quad's split column parts its two triangles' pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "quad_merge.h"
#include "raster_test_support.h"
#include "span_walker.h"

namespace {

using namespace raster_test;
using platform::d3d8::RowBand;
using platform::d3d8::SpanRows;
using platform::d3d8::SpanWalker;

struct Walked {
  std::vector<bool> pixels = std::vector<bool>(kWidth * kHeight);
  std::vector<int> split = std::vector<int>(kHeight);  // per row, where walked
};

// Walks `t` within `rows`, checking the batches as it goes.
Walked Walk(const TriangleSetup& t, RowBand rows) {
  Walked walked;
  SpanWalker walker(t, kWidth, rows);
  int expectedFirst = std::max(t.rowBegin, rows.begin);
  for (SpanRows spans; walker.Next(&spans);) {
    EXPECT_EQ(spans.first, expectedFirst) << "batches follow each other";
    EXPECT_GT(spans.count, 0);
    EXPECT_LE(spans.count, SpanRows::kCapacity);
    for (int i = 0; i < spans.count; ++i) {
      const int y = spans.first + i;
      EXPECT_TRUE(rows.Owns(y)) << "row " << y << " outside the band";
      EXPECT_GE(spans.x0[i], 0);
      EXPECT_LE(spans.x1[i], kWidth);
      for (int x = spans.x0[i]; x < spans.x1[i]; ++x) walked.pixels[y * kWidth + x] = true;
      if (t.split) walked.split[y] = spans.split[i];
    }
    expectedFirst += spans.count;
  }
  return walked;
}

void ExpectSamePixels(const std::vector<bool>& covered, const Walked& walked, RowBand rows, const char* what) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool expected = covered[y * kWidth + x] && rows.Owns(y);
      ASSERT_EQ(walked.pixels[y * kWidth + x], expected) << what << ": pixel " << x << "," << y;
    }
  }
}

// A random band of rows, or all of them.
RowBand RandomBand(std::mt19937& random) {
  if (random() % 2) return platform::d3d8::kAllRows;
  const int begin = static_cast<int>(random() % kHeight);
  return {begin, begin + 1 + static_cast<int>(random() % kHeight)};
}

float Coordinate(std::mt19937& random, float low, float high) {
  const float c = Uniform(random, low, high);
  switch (random() % 3) {
    case 0: return std::round(c);         // on a pixel centre
    case 1: return std::floor(c) + 0.5f;  // halfway between
    default: return c;
  }
}

TEST(SpanWalker, WalksExactlyTheReferencesPixelsOfTriangles) {
  std::mt19937 random(11);
  const DrawState s = PlainState();
  int walked = 0;
  for (int i = 0; i < 400; ++i) {
    // Large ones cut by the target's edges, small ones and slivers.
    const float reach = i % 2 ? 40.0f : 6.0f;
    // Whole pixels, so that corners on centres and halfway stay there.
    const float cx = std::round(Uniform(random, -10.0f, kWidth + 10.0f));
    const float cy = std::round(Uniform(random, -10.0f, kHeight + 10.0f));
    RasterVertex v[3];
    for (RasterVertex& corner : v) {
      corner = {cx + Coordinate(random, -reach, reach), cy + Coordinate(random, -reach, reach), 0.5f, ~0u, 0, 0};
    }
    TriangleSetup t;
    if (!platform::d3d8::SetUpTriangle(v[0], v[1], v[2], s, kWidth, kHeight, &t)) continue;
    const RowBand rows = RandomBand(random);
    ExpectSamePixels(CoveredByReference(t), Walk(t, rows), rows, "triangle");
    if (HasFatalFailure()) return;
    ++walked;
  }
  EXPECT_GT(walked, 300) << "too few triangles reached the target";
}

// Turned squares, whose halves' texture planes differ in the last bits, and
// level quads; the quad's pixels are both triangles', and where the quad
// is split, the split column parts one triangle's pixels from the other's.
TEST(SpanWalker, WalksMergedQuadsAndSplitsThemBetweenTheirHalves) {
  std::mt19937 random(5);
  const Texture texture(64, 16, std::vector<std::uint32_t>(64 * 16, 0xFFFFFFFFu));
  const DrawState s = TexturedState(texture.View(), platform::d3d8::Filter::Linear, platform::d3d8::BlendFactor::One,
                                    platform::d3d8::BlendFactor::One);
  int splits = 0;
  for (int i = 0; i < 300; ++i) {
    const float cx = Uniform(random, -5.0f, kWidth + 5.0f), cy = Uniform(random, -5.0f, kHeight + 5.0f);
    std::vector<RasterVertex> corners = TurnedSquare(random, cx, cy, Uniform(random, 1.0f, 30.0f), 0, 0, 1, 1);
    if (i % 4 == 0) {  // level
      corners[1].x = corners[3].x = corners[0].x + Uniform(random, 1.0f, 50.0f);
      corners[2].x = corners[0].x;
      corners[2].y = corners[3].y = corners[0].y + Uniform(random, 1.0f, 30.0f);
      corners[1].y = corners[0].y;
    }
    TriangleSetup first, second;
    if (!SetUpStrip(corners, s, &first, &second)) continue;
    TriangleSetup quad = first;
    if (!platform::d3d8::MergeIntoQuad(&quad, second, false)) continue;
    const std::vector<bool> inFirst = CoveredByReference(first), inSecond = CoveredByReference(second);
    std::vector<bool> covered(inFirst.size());
    for (std::size_t p = 0; p < covered.size(); ++p) covered[p] = inFirst[p] || inSecond[p];
    const RowBand rows = RandomBand(random);
    const Walked walked = Walk(quad, rows);
    ExpectSamePixels(covered, walked, rows, "quad");
    if (HasFatalFailure()) return;
    if (!quad.split) continue;
    ++splits;
    // Left of the split is one triangle's in every row: the first's or the
    // second's, the same throughout.
    int leftIsFirst = 0, leftIsSecond = 0, pixels = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (!walked.pixels[y * kWidth + x]) continue;
        const bool left = x < walked.split[y];
        leftIsFirst += left == inFirst[y * kWidth + x];
        leftIsSecond += left == inSecond[y * kWidth + x];
        ++pixels;
      }
    }
    ASSERT_TRUE(leftIsFirst == pixels || leftIsSecond == pixels)
        << "square " << i << ": " << pixels << " pixels, " << leftIsFirst << " on the first triangle's side, "
        << leftIsSecond << " on the second's";
  }
  EXPECT_GT(splits, 50) << "too few split quads to hold the split column to";
}

}  // namespace
