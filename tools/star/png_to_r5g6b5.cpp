// Build tool: converts a PNG into packed D3DFMT_R5G6B5 texels.
//   png_to_r5g6b5 <input.png> <output.bin> <width> <height>
// Output: rows top to bottom, each texel one little-endian 16-bit word
// (red in bits 15-11, green 10-5, blue 4-0), every channel rounded to
// nearest. Fails when the image is not width x height, so a wrong asset
// cannot give the texture upload a short array.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "png_image.h"

namespace {

unsigned ToBits(std::uint8_t channel, unsigned maximum) { return (channel * maximum + 127) / 255; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: png_to_r5g6b5 <input.png> <output.bin> <width> <height>\n");
    return 2;
  }
  const unsigned width = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
  const unsigned height = static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10));

  std::vector<std::uint8_t> rgb;
  try {
    rgb = ReadPng(argv[1], width, height, PngFormat::kRgb);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "png_to_r5g6b5: %s\n", error.what());
    return 1;
  }

  std::vector<unsigned char> texels;
  texels.reserve(width * height * 2);
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    const unsigned word = (ToBits(rgb[i], 31) << 11) | (ToBits(rgb[i + 1], 63) << 5) | ToBits(rgb[i + 2], 31);
    texels.push_back(static_cast<unsigned char>(word & 0xFF));
    texels.push_back(static_cast<unsigned char>(word >> 8));
  }

  std::FILE* out = std::fopen(argv[2], "wb");
  if (!out) {
    std::fprintf(stderr, "png_to_r5g6b5: cannot write %s\n", argv[2]);
    return 1;
  }
  const bool written = std::fwrite(texels.data(), 1, texels.size(), out) == texels.size();
  return (std::fclose(out) == 0 && written) ? 0 : 1;
}
