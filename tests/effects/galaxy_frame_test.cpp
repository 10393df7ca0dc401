#include <cmath>

#include "galaxy_test_fixture.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// What the stars added to the clear colour at a pixel, summed over the three
// channels.
int Added(const std::uint32_t* pixels, int x, int y) {
  const std::uint32_t p = pixels[y * kWidth + x];
  return static_cast<int>(((p >> 16) & 0xFF) - 0x10) + static_cast<int>(((p >> 8) & 0xFF) - 0x10) +
         static_cast<int>((p & 0xFF) - 0x1C);
}

double MeanAdded(const std::uint32_t* pixels, int left, int top, int size) {
  double sum = 0;
  for (int y = top; y < top + size; ++y)
    for (int x = left; x < left + size; ++x) sum += Added(pixels, x, y);
  return sum / (size * size);
}

TEST_F(GalaxyTest, PresentedFrameShowsTheGalaxyLeftOfTheMiddleBrightestAtItsCore) {
  InitAndStartClock();
  FrameAfter(0);
  AppState.device->Present(nullptr, nullptr, nullptr, nullptr);
  const std::uint32_t* pixels = offline::LastPresentedFrame().pixels;
  ASSERT_NE(pixels, nullptr);

  // The galaxy's centre projects to about (128, 240): the stars' light lies
  // mostly in the left half.
  double left = 0, right = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) (x < kWidth / 2 ? left : right) += Added(pixels, x, y);
  EXPECT_GT(left, 5 * right);

  // Crowded stars add up to a glowing core: every 40-pixel box 100 pixels
  // or more from the centre is less than half as bright as the core's.
  constexpr int kBox = 40;
  const double core = MeanAdded(pixels, 128 - kBox / 2, 240 - kBox / 2, kBox);
  for (int boxTop = 0; boxTop < kHeight; boxTop += kBox) {
    for (int boxLeft = 0; boxLeft < kWidth; boxLeft += kBox) {
      if (std::hypot(boxLeft + kBox / 2 - 128, boxTop + kBox / 2 - 240) < 100) continue;
      EXPECT_LT(MeanAdded(pixels, boxLeft, boxTop, kBox), core / 2) << boxLeft << "," << boxTop;
    }
  }

  // Where no star reaches, the clear colour shows.
  for (int x = 0; x < kWidth; ++x) EXPECT_EQ(pixels[x] & 0xFFFFFF, kClearColour & 0xFFFFFF) << x;
  EXPECT_EQ(pixels[kWidth * kHeight - 1] & 0xFFFFFF, kClearColour & 0xFFFFFF);
}

}  // namespace
