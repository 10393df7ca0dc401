// The 640 x 480 picture on a larger canvas: scaled up by the largest whole
// factor that fits, each pixel a square of that many, centred on black.
// Whole pixels keep it sharp and its aspect true, as a video player's
// smoothing would not.
#pragma once

#include <cstdint>
#include <vector>

class ScaledFrame {
 public:
  // At least 640 x 480.
  ScaledFrame(int width, int height);

  // `frame`: 640 x 480 words 0xXXRRGGBB. Gives width x height words, valid
  // until the next call.
  const std::uint32_t* Scale(const std::uint32_t* frame);

  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_;
  int height_;
  int factor_;
  int left_;
  int top_;
  // The black bars are written once; each frame rewrites only the picture.
  std::vector<std::uint32_t> canvas_;
};
