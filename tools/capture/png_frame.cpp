#include "png_frame.h"

#include <cstdint>
#include <vector>

#include "png_image.h"

void WriteFramePng(const std::string& path, const std::uint32_t* pixels) {
  std::vector<std::uint8_t> rgb(kFrameWidth * kFrameHeight * 3);
  for (int i = 0; i < kFrameWidth * kFrameHeight; ++i) {
    rgb[i * 3 + 0] = static_cast<std::uint8_t>(pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<std::uint8_t>(pixels[i]);
  }
  // Faster compression: the frames are large in number, not in size.
  WritePng(path, kFrameWidth, kFrameHeight, PngFormat::kRgb, rgb, PngCompression::kFast);
}
