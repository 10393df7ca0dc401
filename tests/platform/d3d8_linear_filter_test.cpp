// Linear filtering against the exact bilinear filter, on the reference
// path and on the fast one for every instruction set this processor has.
// Texture coordinates here are exact in the device's 16.16 format, so the
// exact value at each pixel is known; every channel must come within 0.7
// of it (the weights' error stays under 0.2, the rounding adds 0.5).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "d3d8_test_support.h"

namespace {

using namespace d3d8_test;

struct FilterPath {
  std::string name;
  offline::Rasteriser rasteriser;
  std::string simdTarget;
};

std::vector<FilterPath> EveryPath() {
  std::vector<FilterPath> paths = {{"Reference", offline::Rasteriser::Reference, ""}};
  for (const std::string& target : offline::SimdTargets()) paths.push_back({target, offline::Rasteriser::Fast, target});
  return paths;
}

double Channel(std::uint32_t colour, int index) { return static_cast<double>((colour >> (8 * index)) & 0xFF); }

// The bilinear filter of a clamped texture at (s, t) in texels, texel
// centres on whole numbers.
double ExactBilinear(const std::vector<std::uint32_t>& texels, int width, int height, double s, double t, int channel) {
  s = std::clamp(s, 0.0, width - 1.0);
  t = std::clamp(t, 0.0, height - 1.0);
  const int x0 = static_cast<int>(std::floor(s));
  const int y0 = static_cast<int>(std::floor(t));
  const int x1 = std::min(x0 + 1, width - 1);
  const int y1 = std::min(y0 + 1, height - 1);
  const double fx = s - x0;
  const double fy = t - y0;
  const auto at = [&](int x, int y) { return Channel(texels[y * width + x], channel); };
  return (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) + (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
}

// Names the path in test listings instead of dumping its bytes.
void PrintTo(const FilterPath& path, std::ostream* out) { *out << path.name; }

class LinearFilter : public DeviceTest, public ::testing::WithParamInterface<FilterPath> {
 protected:
  void ConfigureRasteriser() override {
    offline::UseRasteriser(GetParam().rasteriser);
    offline::UseSimdTarget(GetParam().simdTarget);
    offline::SetRasterThreads(1);
  }

  void TearDown() override {
    offline::UseSimdTarget("");
    DeviceTest::TearDown();
  }

  // Linear, clamped, modulated by white (which changes no texel), replacing
  // the pixel: the fast path's linear kernel draws it.
  void UseLinearClamped(IDirect3DTexture8* texture) {
    device->SetTexture(0, texture);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
  }
};

// Black and white columns stretched over the screen: a ramp of every level
// from x = 256 on, where six-bit weights climbed in steps of four.
TEST_P(LinearFilter, RampAcrossTwoTexelsIsExact) {
  IDirect3DTexture8* texture =
      MakeTexture<std::uint32_t>(2, 2, D3DFMT_A8R8G8B8, {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF});
  UseLinearClamped(texture);
  DrawTexturedQuad(0, 0, 640, 16, 0.0f, 0.25f, 0.625f, 0.25f, 0xFFFFFFFF);
  const std::vector<std::uint32_t> frame = Frame();
  for (int x = 0; x < 640; ++x) {
    const double exact = 255.0 * std::clamp(x / 512.0 - 0.5, 0.0, 1.0);
    for (int c = 0; c < 3; ++c) ASSERT_LE(std::abs(Channel(Pixel(frame, x, 8), c) - exact), 0.7) << "x " << x;
  }
  texture->Release();
}

// Random colours and alphas magnified at odd scales, reaching past the
// texture's edges so clamping shows too.
TEST_P(LinearFilter, RandomTextureIsWithinRoundingOfExact) {
  constexpr int kSize = 8;
  std::mt19937 random(5);
  std::vector<std::uint32_t> texels(kSize * kSize);
  for (std::uint32_t& t : texels) t = random();
  IDirect3DTexture8* texture = MakeTexture<std::uint32_t>(kSize, kSize, D3DFMT_A8R8G8B8, texels);
  UseLinearClamped(texture);
  // In texels, s = u * 8 - 1/2 = 3x/128 - 1 and t = v * 8 - 1/2 = 5y/256 - 1/2
  // at pixel (x, y): multiples of 2^-16.
  DrawTexturedQuad(0, 0, 640, 480, -0.0625f, 0.0f, 1.8125f, 1.171875f, 0xFFFFFFFF);
  const std::vector<std::uint32_t> frame = Frame();
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const double s = 3.0 * x / 128.0 - 1.0;
      const double t = 5.0 * y / 256.0 - 0.5;
      for (int c = 0; c < 3; ++c) {
        const double exact = ExactBilinear(texels, kSize, kSize, s, t, c);
        ASSERT_LE(std::abs(Channel(Pixel(frame, x, y), c) - exact), 0.7) << x << "," << y << " channel " << c;
      }
    }
  }
  texture->Release();
}

INSTANTIATE_TEST_SUITE_P(Paths, LinearFilter, ::testing::ValuesIn(EveryPath()),
                         [](const ::testing::TestParamInfo<FilterPath>& info) { return info.param.name; });

}  // namespace
