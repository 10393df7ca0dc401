/*
 * Wraps libpng's simplified png_image interface. ReadPng reads only the header first, rejects a
 * wrong size, then sets the wanted format and decodes into a buffer sized by PNG_IMAGE_SIZE.
 * WritePng fills in the descriptor and checks the caller's byte count against that same size
 * before writing. Both map PngFormat through one helper, and both throw with the path and libpng's
 * message on failure.
 */
#include "png_image.h"

#include <png.h>

#include <stdexcept>

namespace {

png_uint_32 ToLibpngFormat(PngFormat format) {
  switch (format) {
    case PngFormat::kGrey:
      return PNG_FORMAT_GRAY;
    case PngFormat::kRgb:
      return PNG_FORMAT_RGB;
    case PngFormat::kRgba:
      return PNG_FORMAT_RGBA;
  }
  // Reached only for a value outside the three enumerators, such as an integer cast to PngFormat.
  throw std::invalid_argument("unknown PNG format");
}

}  // namespace

std::vector<std::uint8_t> ReadPng(const std::string& path, unsigned width, unsigned height, PngFormat format) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // On failure libpng has already released the image.
  if (!png_image_begin_read_from_file(&image, path.c_str())) throw std::runtime_error(path + ": " + image.message);
  if (image.width != width || image.height != height) {
    const std::string actual = std::to_string(image.width) + "x" + std::to_string(image.height);
    // The header read succeeded, so the image must be freed here before throwing.
    png_image_free(&image);
    throw std::runtime_error(path + " is " + actual + ", expected " + std::to_string(width) + "x" +
                             std::to_string(height));
  }
  // This must come after the header read, which sets format from the file; the buffer size then
  // follows it, e.g. 280 x 64 RGBA is 71,680 bytes.
  image.format = ToLibpngFormat(format);
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    throw std::runtime_error(path + ": " + image.message);
  return pixels;
}

void WritePng(const std::string& path, unsigned width, unsigned height, PngFormat format,
              std::span<const std::uint8_t> pixels, PngCompression compression) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = ToLibpngFormat(format);
  if (pixels.size() != PNG_IMAGE_SIZE(image))
    throw std::invalid_argument("cannot write " + path + ": " + std::to_string(pixels.size()) +
                                " bytes of pixels, expected " + std::to_string(PNG_IMAGE_SIZE(image)));
  if (compression == PngCompression::kFast) image.flags = PNG_IMAGE_FLAG_FAST;
  // Row stride 0: the rows are packed.
  if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) {
    const std::string message = image.message;
    png_image_free(&image);
    throw std::runtime_error("cannot write " + path + ": " + message);
  }
}
