#include "png_frame.h"

#include <png.h>

#include <stdexcept>
#include <vector>

void WriteFramePng(const std::string& path, const std::uint32_t* pixels) {
  std::vector<png_byte> rgb(kFrameWidth * kFrameHeight * 3);
  for (int i = 0; i < kFrameWidth * kFrameHeight; ++i) {
    rgb[i * 3 + 0] = static_cast<png_byte>(pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<png_byte>(pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<png_byte>(pixels[i]);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kFrameWidth;
  image.height = kFrameHeight;
  image.format = PNG_FORMAT_RGB;
  // Faster compression: the frames are large in number, not in size.
  image.flags = PNG_IMAGE_FLAG_FAST;
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), kFrameWidth * 3, nullptr)) {
    const std::string message = image.message;
    png_image_free(&image);
    throw std::runtime_error("cannot write " + path + ": " + message);
  }
}
