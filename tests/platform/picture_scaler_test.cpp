// The live window's own scaling, held to the definition of what SDL's
// logical size shows: the frame scaled by min(W / 640, H / 480), not
// rounded, centred; each window pixel shows the frame pixel whose square
// contains the window pixel's centre. Every frame pixel has a value of its
// own, so each window pixel tells which one it shows. Every instruction set
// the device's SIMD code was built for and this processor has scales, each
// chosen as the rasteriser's is.
#include <d3d8_offline.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "picture_scaler.h"

namespace {

constexpr int kFrameWidth = 640, kFrameHeight = 480;
constexpr std::uint32_t kUntouched = 0xDEADBEEF;

struct WindowCase {
  int width, height;
  // What the picture must be; its place follows (centred).
  int pictureWidth, pictureHeight;
  // Bytes between the framebuffer's rows beyond the window's width.
  int padding;
};

void PrintTo(const WindowCase& c, std::ostream* out) {
  *out << c.width << "x" << c.height << (c.padding ? " padded" : "");
}

class PictureScalerInWindow : public ::testing::TestWithParam<std::tuple<WindowCase, std::string>> {
 protected:
  void SetUp() override { offline::UseSimdTarget(std::get<1>(GetParam())); }
  void TearDown() override { offline::UseSimdTarget(""); }
};

TEST_P(PictureScalerInWindow, ShowsTheFramePixelUnderEachCentreBetweenUntouchedBars) {
  const WindowCase c = std::get<0>(GetParam());
  std::vector<std::uint32_t> frame(kFrameWidth * kFrameHeight);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint32_t>(i);
  const int pitchPixels = c.width + c.padding / 4;
  std::vector<std::uint32_t> window(std::size_t(pitchPixels) * c.height, kUntouched);

  const platform::d3d8::PictureScaler scaler(kFrameWidth, kFrameHeight, c.width, c.height);
  scaler.Scale(frame.data(), window.data(), pitchPixels * 4);

  const platform::d3d8::PictureScaler::Rect& picture = scaler.Picture();
  EXPECT_EQ(picture.width, c.pictureWidth);
  EXPECT_EQ(picture.height, c.pictureHeight);
  EXPECT_EQ(picture.x, (c.width - c.pictureWidth) / 2);
  EXPECT_EQ(picture.y, (c.height - c.pictureHeight) / 2);

  // The scale as a fraction: the smaller of the two ratios.
  const bool widthLimits = std::int64_t{c.width} * kFrameHeight <= std::int64_t{c.height} * kFrameWidth;
  const std::int64_t numerator = widthLimits ? c.width : c.height;
  const std::int64_t denominator = widthLimits ? kFrameWidth : kFrameHeight;
  // Frame pixel i covers [i * scale, (i + 1) * scale); d + 1/2 inside it,
  // all times 2 * denominator.
  const auto contains = [&](std::int64_t i, std::int64_t d) {
    return 2 * i * numerator <= (2 * d + 1) * denominator && (2 * d + 1) * denominator < 2 * (i + 1) * numerator;
  };
  int wrongPixels = 0, touchedOutside = 0;
  std::string firstWrong;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < pitchPixels; ++x) {
      const std::uint32_t value = window[std::size_t(y) * pitchPixels + x];
      const int px = x - picture.x, py = y - picture.y;
      if (px < 0 || py < 0 || px >= picture.width || py >= picture.height || x >= c.width) {
        if (value != kUntouched) ++touchedOutside;
        continue;
      }
      const bool right = value < frame.size() && contains(value % kFrameWidth, px) && contains(value / kFrameWidth, py);
      if (!right && wrongPixels++ == 0)
        firstWrong = "first at (" + std::to_string(px) + ", " + std::to_string(py) + ") showing frame pixel " +
                     std::to_string(value);
    }
  EXPECT_EQ(wrongPixels, 0) << "picture pixels showing a frame pixel not under their centre; " << firstWrong;
  EXPECT_EQ(touchedOutside, 0) << "pixels outside the picture written";
}

const WindowCase kWindows[] = {
    {1920, 1080, 1440, 1080, 0},   // pillarbox, scale 9/4
    {1280, 720, 960, 720, 0},      // pillarbox, scale 3/2
    {1280, 1024, 1280, 960, 0},    // letterbox, scale 2
    {1366, 768, 1024, 768, 0},     // scale 8/5
    {1000, 1000, 1000, 750, 0},    // letterbox, scale 25/16
    {1100, 700, 933, 700, 0},      // picture not a whole scale wide
    {640, 480, 640, 480, 0},       // the frame as it is
    {400, 300, 400, 300, 0},       // smaller: frame rows and columns left out
    {1920, 1080, 1440, 1080, 64},  // rows further apart than the window is wide
};

INSTANTIATE_TEST_SUITE_P(
    Windows, PictureScalerInWindow,
    ::testing::Combine(::testing::ValuesIn(kWindows), ::testing::ValuesIn(offline::SimdTargets())),
    [](const ::testing::TestParamInfo<std::tuple<WindowCase, std::string>>& info) {
      const WindowCase& c = std::get<0>(info.param);
      return std::to_string(c.width) + "x" + std::to_string(c.height) + (c.padding ? "Padded" : "") + "_" +
             std::get<1>(info.param);
    });

}  // namespace
