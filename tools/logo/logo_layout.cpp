// Build tool: lays the 280 x 64 logo out into the 256 x 256 texture image.
//   logo_layout <logo.png> <output.bgra>
// Output: 256 rows of 256 texels, 4 bytes each in the order blue, green,
// red, alpha (262,144 bytes). Rows 0-63 hold the logo's left 256 columns;
// rows 64-127 hold its right 24 columns in columns 0-23; every other texel
// is zero. Fails when the PNG is not 280 x 64, so a wrong asset cannot
// give the texture a torn logo.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

#include "png_image.h"

namespace {

constexpr unsigned kLogoWidth = 280;
constexpr unsigned kLogoHeight = 64;
constexpr unsigned kTextureSize = 256;
constexpr unsigned kTexel = 4;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: logo_layout <logo.png> <output.bgra>\n");
    return 2;
  }
  std::vector<std::uint8_t> logo;
  try {
    logo = ReadPng(argv[1], kLogoWidth, kLogoHeight, PngFormat::kRgba);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "logo_layout: %s\n", error.what());
    return 1;
  }
  // The texture wants blue, green, red, alpha.
  for (std::size_t i = 0; i < logo.size(); i += kTexel) std::swap(logo[i], logo[i + 2]);

  std::vector<std::uint8_t> texture(kTextureSize * kTextureSize * kTexel);
  const unsigned rightColumns = kLogoWidth - kTextureSize;
  for (unsigned row = 0; row < kLogoHeight; ++row) {
    const std::uint8_t* source = &logo[row * kLogoWidth * kTexel];
    std::memcpy(&texture[row * kTextureSize * kTexel], source, kTextureSize * kTexel);
    std::memcpy(&texture[(kLogoHeight + row) * kTextureSize * kTexel], source + kTextureSize * kTexel,
                rightColumns * kTexel);
  }

  std::FILE* out = std::fopen(argv[2], "wb");
  if (!out) {
    std::fprintf(stderr, "logo_layout: cannot write %s\n", argv[2]);
    return 1;
  }
  const bool written = std::fwrite(texture.data(), 1, texture.size(), out) == texture.size();
  return (std::fclose(out) == 0 && written) ? 0 : 1;
}
