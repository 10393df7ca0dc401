// A whole frame from the offline device at 8.5 seconds: the band, the logo
// at the left and "Code: Tamrek" holding at the right.
#include <cmath>
#include <vector>

#include "assets.h"
#include "display.h"
#include "logo_test_fixture.h"

namespace {

constexpr std::uint32_t kClear = 0x10101C;
constexpr int kBandTop = 424;
constexpr int kBandBottom = 456;

int Channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// The clear colour under black at alpha 160.
std::uint32_t BandOverClear() {
  std::uint32_t pixel = 0;
  for (int shift : {0, 8, 16})
    pixel |= static_cast<std::uint32_t>(std::lround(Channel(kClear, shift) * 95 / 255.0)) << shift;
  return pixel;
}

void ExpectNear(std::uint32_t pixel, std::uint32_t expected, int tolerance, int x, int y) {
  for (int shift : {0, 8, 16})
    ASSERT_NEAR(Channel(pixel, shift), Channel(expected, shift), tolerance) << x << "," << y;
}

class LogoFrameTest : public LogoTest {
 protected:
  void SetUp() override {
    LogoTest::SetUp();
    InitAndStartClock();
    // 510 frames at 60 per second: line 1 began at 6 s and holds.
    offline::SetFrameRate(60);
    while (offline::LastPresentedFrame().number < 510) Compose();
    pixels = offline::LastPresentedFrame().pixels;
  }

  // Clear, the galaxy's states, the logo, present: the frame's share of
  // the composition that the logo takes part in.
  void Compose() {
    FrameClock::Tick();
    IDirect3DDevice8* device = AppState.device;
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000 | kClear, 1.0f, 0);
    device->BeginScene();
    SetStatesLeftForLogo(AppState.device);
    logo->Render();
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
  }

  std::uint32_t Pixel(int x, int y) const { return pixels[y * 640 + x] & 0xFFFFFF; }
  std::uint32_t Background(int y) const { return y >= kBandTop && y < kBandBottom ? BandOverClear() : kClear; }

  const std::uint32_t* pixels = nullptr;
};

TEST_F(LogoFrameTest, TheBandDarkensTheBottomOfTheScreen) {
  ASSERT_EQ(logo->creditIndex, 1);
  for (int y = 380; y < 480; ++y)
    for (int x = 320; x < 500; ++x) ExpectNear(Pixel(x, y), Background(y), 1, x, y);
}

TEST_F(LogoFrameTest, TheLogoStandsAtTheLeftTexelForPixel) {
  // Each logo texel lands on one pixel: opaque ones show their own colour,
  // transparent ones what lies beneath.
  auto check = [&](int texelX, int texelY, int x, int y) {
    const BYTE* texel = &LogoImage[(texelY * 256 + texelX) * 4];
    const std::uint32_t colour = texel[2] << 16 | texel[1] << 8 | texel[0];
    if (texel[3] == 255) ExpectNear(Pixel(x, y), colour, 0, x, y);
    if (texel[3] == 0) ExpectNear(Pixel(x, y), Background(y), 1, x, y);
  };
  int opaque = 0;
  for (int r = 0; r < 64; ++r) {
    for (int c = 0; c < 256; ++c) {
      check(c, r, 16 + c, 400 + r);
      opaque += LogoImage[(r * 256 + c) * 4 + 3] == 255;
    }
    for (int c = 0; c < 32; ++c) check(c, 64 + r, 272 + c, 400 + r);
  }
  EXPECT_GT(opaque, 2000);
}

TEST_F(LogoFrameTest, TheCreditAtTheRightIsCodeTamrek) {
  // How much brighter than the band each column of the credit's rows is.
  std::vector<double> screen(640);
  for (int x = 304; x < 640; ++x)
    for (int y = 432; y < 448; ++y) screen[x] += Channel(Pixel(x, y), 8) - Channel(BandOverClear(), 8);
  // Between the logo (up to x 304) and the line, and right of it, only
  // the band.
  const int left = 624 - logo->creditWidths[1];
  for (int x = 304; x < 640; ++x)
    if (x < left - 1 || x > 624) {
      EXPECT_LE(screen[x], 16) << x;
    }

  // The same profile for each credit line from the glyph canvas, placed at
  // the hold position; the screen must match "Code: Tamrek" and no other.
  GlyphCanvas canvas = {};
  SetUpGlyphCanvas(&canvas, 256, 16);
  std::vector<double> match;
  for (const char* line : {"Code: Tamrek", "Gfx: Olvanix", "Zik: Sumbrelo"}) {
    RasteriseGlyphLine(&canvas, line, 0);
    // Pixel centres lie on whole x, so with linear filtering pixel
    // left + c takes half of texel c - 1 and half of texel c.
    std::vector<double> profile(640);
    for (int c = 0; c < 256 && left + c < 640; ++c)
      for (int r = 0; r < 16; ++r)
        profile[left + c] += (GlyphCoverage(&canvas, c, r) + (c > 0 ? GlyphCoverage(&canvas, c - 1, r) : 0)) / 2.0;
    double dot = 0, screenNorm = 0, profileNorm = 0;
    for (int x = 0; x < 640; ++x) {
      dot += screen[x] * profile[x];
      screenNorm += screen[x] * screen[x];
      profileNorm += profile[x] * profile[x];
    }
    match.push_back(dot / std::sqrt(screenNorm * profileNorm));
  }
  ReleaseGlyphCanvas(&canvas);
  EXPECT_GT(match[0], 0.95);
  EXPECT_LT(match[1], 0.8);
  EXPECT_LT(match[2], 0.8);
}

}  // namespace
