// The blank-group cut against the reference rasteriser: with the texel box
// cut off, so that blank groups alone leave pixels unvisited, the fast path
// draws linearly filtered sprites whose box holds wide blank stretches (in
// colour alone, in alpha alone, in both) exactly as the reference does, on
// every instruction set, adding or alpha blending, with and without a depth
// test.
#include <gtest/gtest.h>

#include <d3d8_offline.h>

#include <random>
#include <string>
#include <vector>

#include "draw_triangles.h"
#include "raster_test_support.h"

namespace {

using namespace raster_test;
using platform::d3d8::BlendFactor;
using platform::d3d8::Filter;

// Blocks of 4 x 4 texels, each blank, lit in colour alone, in alpha alone
// or in both: a footprint's content changes only at a block's edge.
std::vector<std::uint32_t> BlockTexels(std::mt19937& random) {
  std::vector<std::uint32_t> texels(32 * 32);
  std::uint32_t masks[8 * 8];
  for (std::uint32_t& m : masks) {
    const std::uint32_t kinds[] = {0u, 0x00FFFFFFu, 0xFF000000u, ~0u};
    m = kinds[random() % 4];
  }
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      texels[y * 32 + x] = (static_cast<std::uint32_t>(random()) | 0x01010101u) & masks[y / 4 * 8 + x / 4];
    }
  }
  return texels;
}

class BlankGroups : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { offline::UseSimdTarget(GetParam()); }
  void TearDown() override { offline::UseSimdTarget(""); }
};

TEST_P(BlankGroups, LeaveAloneOnlyPixelsTheReferenceLeavesAlone) {
  std::mt19937 random(8);
  const Texture texture(32, 32, BlockTexels(random));
  platform::d3d8::RasterCuts onlyBlankGroups;
  onlyBlankGroups.texelBox = false;
  Canvas reference, fast;
  for (std::size_t p = 0; p < reference.colour.size(); ++p) {
    // The target's unused byte is always set, by clears and by draws.
    reference.colour[p] = fast.colour[p] = static_cast<std::uint32_t>(random()) | 0xFF000000u;
    reference.depth[p] = fast.depth[p] = Uniform(random, 0.0f, 1.0f);
  }
  for (int i = 0; i < 200; ++i) {
    const bool add = i % 2 == 0;
    DrawState s = TexturedState(texture.View(), Filter::Linear, add ? BlendFactor::One : BlendFactor::SourceAlpha,
                                add ? BlendFactor::One : BlendFactor::InverseSourceAlpha);
    s.depthTest = i % 3 == 0;  // tested, never written: the cut holds
    s.depthFunction = platform::d3d8::DepthFunction::LessEqual;
    // Magnified parts of the texture and the whole of it.
    const float u0 = Uniform(random, -0.1f, 0.6f), v0 = Uniform(random, -0.1f, 0.6f);
    const float size = i % 4 == 0 ? 1.0f : Uniform(random, 0.1f, 0.5f);
    const std::vector<RasterVertex> corners =
        TurnedSquare(random, Uniform(random, 0.0f, kWidth), Uniform(random, 0.0f, kHeight),
                     Uniform(random, 3.0f, 30.0f), u0, v0, u0 + size, v0 + size);
    for (auto [canvas, path] : {std::pair{&reference, platform::d3d8::RasterPath::Reference},
                                std::pair{&fast, platform::d3d8::RasterPath::Fast}}) {
      platform::d3d8::DrawTriangles(platform::d3d8::Primitive::TriangleStrip, corners.data(), 2, s, canvas->Target(),
                                    platform::d3d8::kAllRows, path, onlyBlankGroups);
    }
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        ASSERT_EQ(fast.At(x, y), reference.At(x, y)) << "square " << i << ", pixel " << x << "," << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryInstructionSet, BlankGroups, ::testing::ValuesIn(offline::SimdTargets()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
