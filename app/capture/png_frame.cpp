#include "png_frame.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <stdexcept>

#include "write_all.h"

namespace {

[[noreturn]] void Fail(const std::string& path, int error) {
  throw std::runtime_error("cannot write " + path + ": " + std::strerror(error));
}

void WriteFile(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) Fail(path, errno);
  int error = 0;
  try {
    error = WriteAll(descriptor, bytes, size);
  } catch (...) {
    close(descriptor);
    unlink(path.c_str());
    throw;
  }
  if (close(descriptor) != 0 && error == 0) error = errno;
  if (error != 0) {
    unlink(path.c_str());
    Fail(path, error);
  }
}

}  // namespace

void PngFrameWriter::Write(const std::string& path, const std::uint32_t* pixels, int width, int height) {
  const std::size_t count = static_cast<std::size_t>(width) * height;
  rgb_.resize(count * 3);
  // Through a local pointer: a byte store may alias the vector's own, which
  // would then be read again for every byte.
  std::uint8_t* rgb = rgb_.data();
  for (std::size_t i = 0; i < count; ++i) {
    rgb[i * 3 + 0] = static_cast<std::uint8_t>(pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<std::uint8_t>(pixels[i]);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // Faster compression: the frames are large in number, not in size.
  image.flags = PNG_IMAGE_FLAG_FAST;
  encoded_.resize(PNG_IMAGE_PNG_SIZE_MAX(image));
  png_alloc_size_t size = encoded_.size();
  // Row stride 0: the rows are packed.
  if (!png_image_write_to_memory(&image, encoded_.data(), &size, 0, rgb, 0, nullptr)) {
    const std::string message = image.message;
    png_image_free(&image);
    throw std::runtime_error("cannot encode " + path + ": " + message);
  }
  WriteFile(path, encoded_.data(), size);
}
