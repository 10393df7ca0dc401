// Frames as 8-bit RGB PNG files (the X byte of each pixel is not part of
// the picture), encoded in memory and written in one go: a write that
// fails names its cause (a full disk, a folder gone) and leaves no part of
// a frame. Throws std::runtime_error when it cannot write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

class PngFrameWriter {
 public:
  // `pixels`: width x height words 0xXXRRGGBB, rows top first.
  void Write(const std::string& path, const std::uint32_t* pixels, int width, int height);

 private:
  // Kept from frame to frame, which are all the same size.
  std::vector<std::uint8_t> rgb_;
  std::vector<std::uint8_t> encoded_;
};
