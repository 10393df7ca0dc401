// Build tool: lays the 280 x 64 logo out into the 256 x 256 texture image.
//   logo_layout <logo.png> <output.bgra>
// Output: 256 rows of 256 texels, 4 bytes each in the order blue, green,
// red, alpha (262,144 bytes). Rows 0-63 hold the logo's left 256 columns;
// rows 64-127 hold its right 24 columns in columns 0-23; every other texel
// is zero. Fails when the PNG is not 280 x 64, so a wrong asset cannot
// give the texture a torn logo.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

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
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, argv[1])) {
    std::fprintf(stderr, "logo_layout: %s: %s\n", argv[1], image.message);
    return 1;
  }
  if (image.width != kLogoWidth || image.height != kLogoHeight) {
    std::fprintf(stderr, "logo_layout: %s is %ux%u, expected %ux%u\n", argv[1], image.width, image.height,
                 kLogoWidth, kLogoHeight);
    png_image_free(&image);
    return 1;
  }
  image.format = PNG_FORMAT_BGRA;
  std::vector<png_byte> logo(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, logo.data(), 0, nullptr)) {
    std::fprintf(stderr, "logo_layout: %s: %s\n", argv[1], image.message);
    return 1;
  }

  std::vector<png_byte> texture(kTextureSize * kTextureSize * kTexel);
  const unsigned rightColumns = kLogoWidth - kTextureSize;
  for (unsigned row = 0; row < kLogoHeight; ++row) {
    const png_byte* source = &logo[row * kLogoWidth * kTexel];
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
