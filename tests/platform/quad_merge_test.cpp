// The quad-merging cut against the reference rasteriser: two triangles
// merged into a quad and drawn as one (by the generic kernel, which walks
// the quad's spans and samples each half with its own planes) give exactly
// the reference's pixels of the two; pairs that do not make such a quad
// are left apart.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "quad_merge.h"
#include "raster_test_support.h"
#include "triangle_kernels.h"

namespace {

using namespace raster_test;
using platform::d3d8::BlendFactor;
using platform::d3d8::Filter;

std::vector<std::uint32_t> RandomTexels(int count, std::mt19937& random) {
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(count));
  // Each texel is a raw 32-bit draw, so alpha and all three colours vary independently.
  for (std::uint32_t& t : texels) t = static_cast<std::uint32_t>(random());
  return texels;
}

// The picture of `first` and `second` drawn by the reference, and of the
// quad merged from them drawn as one shape, on the same background.
void ExpectQuadDrawsBothTriangles(const TriangleSetup& first, const TriangleSetup& second, const TriangleSetup& quad,
                                  const DrawState& s, const std::string& what) {
  // Both canvases start from the same black background and far depth, so any difference comes from
  // the drawing alone.
  Canvas reference, merged;
  // The reference draws the two triangles one after the other onto a single target.
  platform::d3d8::RasteriseReference(first, s, reference.Target(), platform::d3d8::kAllRows);
  platform::d3d8::RasteriseReference(second, s, reference.Target(), platform::d3d8::kAllRows);
  platform::d3d8::DrawTriangleGeneric(quad, s, merged.Target(), platform::d3d8::kAllRows, {});
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The ASSERT ends only this helper on a mismatch, so callers check HasFatalFailure to stop.
      ASSERT_EQ(merged.At(x, y), reference.At(x, y)) << what << ", pixel " << x << "," << y;
    }
  }
}

// Turned squares: the halves' texture planes differ in their last bits,
// and the quad is split between them; magnified, each texel spans pixels.
TEST(QuadMerge, TurnedSquaresDrawAsTheirTwoTriangles) {
  std::mt19937 random(3);
  const Texture texture(32, 32, RandomTexels(32 * 32, random));
  int merged = 0, tried = 0;
  for (int i = 0; i < 200; ++i) {
    // Odd squares are sampled linearly, even ones by point. One and Zero blending makes each drawn
    // pixel just the source colour.
    const DrawState s = TexturedState(texture.View(), i % 2 ? Filter::Linear : Filter::Point, BlendFactor::One,
                                      BlendFactor::Zero);
    // Coordinates may start below 0 and run past 1, which exercises clamping. A size of 0.05 is
    // only 1.6 of the 32 texels, so texels are stretched over pixels.
    const float u0 = Uniform(random, -0.2f, 0.6f), v0 = Uniform(random, -0.2f, 0.6f);
    const float size = Uniform(random, 0.05f, 0.6f);
    const std::vector<RasterVertex> corners =
        TurnedSquare(random, Uniform(random, 0.0f, kWidth), Uniform(random, 0.0f, kHeight),
                     Uniform(random, 2.0f, 30.0f), u0, v0, u0 + size, v0 + size);
    TriangleSetup first, second;
    // Squares whose triangles the setup drops are skipped and not counted as tried.
    if (!SetUpStrip(corners, s, &first, &second)) continue;
    ++tried;
    // The quad starts as a copy of the first triangle; MergeIntoQuad widens it in place only when
    // it merges.
    TriangleSetup quad = first;
    if (!platform::d3d8::MergeIntoQuad(&quad, second, false)) continue;
    ++merged;
    ExpectQuadDrawsBothTriangles(first, second, quad, s, "square " + std::to_string(i));
    if (HasFatalFailure()) return;
  }
  // More than nine in ten must merge. Of 180 tried, 163 or more must merge, since 180 * 9 / 10 is
  // 162.
  EXPECT_GT(merged, tried * 9 / 10) << "turned squares left apart";
}

struct PairCase {
  const char* name;
  std::vector<RasterVertex> first, second;  // triangles as given
  bool depthTest;
  bool merges;
};

RasterVertex At(float x, float y, std::uint32_t colour = 0xFFFFFFFFu, float z = 0.5f) {
  // The texture coordinates follow position, so both triangles share one texture plane, and pairs
  // that merge can be told apart only by colour or depth.
  return {x, y, z, colour, x / 64.0f, y / 64.0f};
}

// The first two rows and "fanned" share an edge and form a convex quad. "Concave" moves a corner
// to (70,5), so the pair no longer makes such a quad. The colour case shares corners but not
// colour planes. Two depths must stay apart only when depth is tested.
const PairCase kPairs[] = {
    {"level quad", {At(10, 10), At(50, 10), At(10, 40)}, {At(50, 10), At(50, 40), At(10, 40)}, false, true},
    {"level quad at one depth", {At(10, 10), At(50, 10), At(10, 40)}, {At(50, 10), At(50, 40), At(10, 40)}, true,
     true},
    {"quad at two depths",
     {At(10, 10, ~0u, 0.2f), At(50, 10, ~0u, 0.2f), At(10, 40, ~0u, 0.2f)},
     {At(50, 10, ~0u, 0.7f), At(50, 40, ~0u, 0.7f), At(10, 40, ~0u, 0.7f)},
     true,
     false},
    {"two depths, not tested",
     {At(10, 10, ~0u, 0.2f), At(50, 10, ~0u, 0.2f), At(10, 40, ~0u, 0.2f)},
     {At(50, 10, ~0u, 0.7f), At(50, 40, ~0u, 0.7f), At(10, 40, ~0u, 0.7f)},
     false,
     true},
    {"no shared edge", {At(10, 10), At(30, 10), At(10, 30)}, {At(40, 10), At(60, 10), At(40, 30)}, false, false},
    {"concave", {At(10, 10), At(50, 10), At(10, 40)}, {At(50, 10), At(70, 5), At(10, 40)}, false, false},
    {"colours change differently",
     {At(10, 10, 0xFF0000FF), At(50, 10, 0xFF00FF00), At(10, 40, 0xFFFF0000)},
     {At(50, 10, 0xFF00FF00), At(50, 40, 0xFF0000FF), At(10, 40, 0xFFFF0000)},
     false,
     false},
    {"fanned, one winding",
     {At(30, 5), At(55, 30), At(5, 30)},
     {At(55, 30), At(30, 55), At(5, 30)},
     false,
     true},
};

void PrintTo(const PairCase& c, std::ostream* out) { *out << c.name; }

class PairsOfTriangles : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairsOfTriangles, MergeOnlyIntoAQuadThatDrawsBoth) {
  const PairCase& c = GetParam();
  std::mt19937 random(1);
  const Texture texture(64, 64, RandomTexels(64 * 64, random));
  DrawState s = TexturedState(texture.View(), Filter::Linear, BlendFactor::One, BlendFactor::Zero);
  s.depthTest = c.depthTest;
  // Always passes every depth test, so depth-tested cases still compare colour alone.
  s.depthFunction = platform::d3d8::DepthFunction::Always;
  TriangleSetup first, second;
  ASSERT_TRUE(platform::d3d8::SetUpTriangle(c.first[0], c.first[1], c.first[2], s, kWidth, kHeight, &first));
  ASSERT_TRUE(platform::d3d8::SetUpTriangle(c.second[0], c.second[1], c.second[2], s, kWidth, kHeight, &second));
  TriangleSetup quad = first;
  // The depth-test flag is passed through, so the same two depths merge when untested and stay
  // apart when tested.
  ASSERT_EQ(platform::d3d8::MergeIntoQuad(&quad, second, c.depthTest), c.merges);
  if (c.merges) {
    EXPECT_EQ(quad.corners, 4);
    ExpectQuadDrawsBothTriangles(first, second, quad, s, c.name);
  } else {
    // A refused merge must leave the copy of the first triangle untouched, still with 3 corners.
    EXPECT_EQ(quad.corners, 3) << "left as it was";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PairsOfTriangles, ::testing::ValuesIn(kPairs),
                         [](const ::testing::TestParamInfo<PairCase>& info) {
                           std::string name;
                           bool wordStart = true;
                           for (const char* p = info.param.name; *p; ++p) {
                             // The cast keeps std::isalnum from being given a negative char.
                             const unsigned char c = static_cast<unsigned char>(*p);
                             // Letters start a word after any non-alphanumeric character. "two
                             // depths, not tested" becomes "TwoDepthsNotTested", a name gtest
                             // accepts.
                             if (std::isalnum(c)) name += static_cast<char>(wordStart ? std::toupper(c) : c);
                             wordStart = !std::isalnum(c);
                           }
                           return name;
                         });

}  // namespace
