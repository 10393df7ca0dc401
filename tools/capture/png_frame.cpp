/*
 * Converts one frame of 32-bit pixel words into packed 8-bit RGB bytes and writes them as a PNG
 * with fast compression.
 */
#include "png_frame.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "png_image.h"

void WriteFramePng(const std::string& path, const std::uint32_t* pixels, int width, int height) {
  // The product is taken in size_t; 640 x 480 gives 307,200 pixels and 921,600 RGB bytes.
  const std::size_t count = static_cast<std::size_t>(width) * height;
  std::vector<std::uint8_t> rgb(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    // Red is bits 16 to 23, green 8 to 15 and blue 0 to 7, and the top byte is dropped, so
    // 0x10101C becomes 0x10, 0x10, 0x1C.
    rgb[i * 3 + 0] = static_cast<std::uint8_t>(pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<std::uint8_t>(pixels[i]);
  }
  // Faster compression: the frames are large in number, not in size.
  WritePng(path, width, height, PngFormat::kRgb, rgb, PngCompression::kFast);
}
