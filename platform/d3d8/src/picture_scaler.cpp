#include "picture_scaler.h"

#include <algorithm>
#include <cstring>

namespace platform::d3d8 {

namespace {

// The frame's pixel under the centre of picture pixel `d`, for a scale of
// numerator / denominator: floor((d + 1/2) / scale), exactly, in integers.
int SourceIndex(int d, std::int64_t numerator, std::int64_t denominator, int limit) {
  return std::min(static_cast<int>((2 * d + 1) * denominator / (2 * numerator)), limit - 1);
}

}  // namespace

PictureScaler::PictureScaler(int frameWidth, int frameHeight, int windowWidth, int windowHeight)
    : frameWidth_(frameWidth) {
  // The scale is windowWidth / frameWidth or windowHeight / frameHeight,
  // whichever is smaller, kept as a fraction.
  const bool widthLimits = std::int64_t{windowWidth} * frameHeight <= std::int64_t{windowHeight} * frameWidth;
  const std::int64_t numerator = widthLimits ? windowWidth : windowHeight;
  const std::int64_t denominator = widthLimits ? frameWidth : frameHeight;
  const int width = static_cast<int>(frameWidth * numerator / denominator);
  const int height = static_cast<int>(frameHeight * numerator / denominator);
  picture_ = {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};

  sourceColumns_.resize(width);
  for (int x = 0; x < width; ++x) sourceColumns_[x] = SourceIndex(x, numerator, denominator, frameWidth);
  // Rows map in order, so each frame row's picture rows are one span.
  firstRows_.assign(frameHeight + 1, height);
  for (int y = height - 1; y >= 0; --y) firstRows_[SourceIndex(y, numerator, denominator, frameHeight)] = y;
  for (int row = frameHeight - 1; row >= 0; --row) firstRows_[row] = std::min(firstRows_[row], firstRows_[row + 1]);
}

void PictureScaler::Scale(const std::uint32_t* frame, std::uint32_t* window, int pitch) const {
  auto* origin = reinterpret_cast<unsigned char*>(window) + std::ptrdiff_t{picture_.y} * pitch;
  const int* columns = sourceColumns_.data();
  const int width = picture_.width;
  for (std::size_t row = 0; row + 1 < firstRows_.size(); ++row) {
    const int first = firstRows_[row], end = firstRows_[row + 1];
    if (first == end) continue;  // a frame row no picture row shows
    const std::uint32_t* source = frame + row * frameWidth_;
    auto* line = reinterpret_cast<std::uint32_t*>(origin + std::ptrdiff_t{first} * pitch) + picture_.x;
    for (int x = 0; x < width; ++x) line[x] = source[columns[x]];
    // The frame row's other picture rows are the same pixels.
    for (int y = first + 1; y < end; ++y)
      std::memcpy(reinterpret_cast<std::uint32_t*>(origin + std::ptrdiff_t{y} * pitch) + picture_.x, line,
                  std::size_t(width) * 4);
  }
}

}  // namespace platform::d3d8
