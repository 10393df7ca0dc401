// The frame scaled into a larger window as SDL's logical size shows it:
// by the smaller of the two ratios, not rounded to whole pixels, centred
// between black bars, each window pixel taking the frame pixel under its
// centre (nearest neighbour).
#pragma once

#include <cstdint>
#include <vector>

namespace platform::d3d8 {

// One instruction set's row routines (picture_scaler.cpp); the scaler uses
// those of the instruction set chosen for every SIMD routine of the device
// (raster/simd_target.h).
struct PictureScalerRows {
  std::int64_t target;  // Highway's bit of the instruction set
  void (*copyRow)(std::uint32_t* to, const std::uint32_t* from, int count);
  void (*scaleRow)(std::uint32_t* line, const std::uint32_t* source, const int* columns, int width, int frameWidth);
};

class PictureScaler {
 public:
  struct Rect {
    int x, y, width, height;
  };

  PictureScaler(int frameWidth, int frameHeight, int windowWidth, int windowHeight);

  // Where the picture lies in the window; the rest is bars.
  const Rect& Picture() const { return picture_; }
  // Writes the scaled `frame` into the picture's rectangle of `window`,
  // whose rows are `pitch` bytes apart; the bars are left as they are.
  void Scale(const std::uint32_t* frame, std::uint32_t* window, int pitch) const;

 private:
  int frameWidth_;
  Rect picture_;
  // For each column of the picture, the frame's column it shows.
  std::vector<int> sourceColumns_;
  // For each row of the frame, the first row of the picture showing it;
  // one more entry closes the last row's span.
  std::vector<int> firstRows_;
  // One picture row, scaled.
  mutable std::vector<std::uint32_t> row_;
};

}  // namespace platform::d3d8
