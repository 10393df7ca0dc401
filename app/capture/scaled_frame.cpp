/*
 * Enlarges each 640 x 480 frame into a canvas that is kept between frames, repeating whole pixels
 * and leaving the border black as it was set in the constructor.
 */
#include "scaled_frame.h"

#include <algorithm>

#include "png_frame.h"

ScaledFrame::ScaledFrame(int width, int height)
    : width_(width),
      height_(height),
      factor_(std::min(width / kFrameWidth, height / kFrameHeight)),
      left_((width - factor_ * kFrameWidth) / 2),
      top_((height - factor_ * kFrameHeight) / 2),
      canvas_(static_cast<std::size_t>(width) * height, 0) {}

const std::uint32_t* ScaledFrame::Scale(const std::uint32_t* frame) {
  // At the native size the frame is handed back as it is, without any copy.
  if (width_ == kFrameWidth && height_ == kFrameHeight) return frame;
  for (int y = 0; y < kFrameHeight; ++y) {
    // One scaled row, then its copies below it.
    std::uint32_t* row = &canvas_[static_cast<std::size_t>(top_ + y * factor_) * width_ + left_];
    const std::uint32_t* source = frame + y * kFrameWidth;
    for (int x = 0; x < kFrameWidth; ++x) std::fill_n(row + x * factor_, factor_, source[x]);
    for (int copy = 1; copy < factor_; ++copy) std::copy_n(row, kFrameWidth * factor_, row + copy * width_);
  }
  return canvas_.data();
}
