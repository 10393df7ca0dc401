/*
 * Describes each texture format's memory layout and widens uncompressed texels to 0xAARRGGBB
 * words. FormatInfo is the table the other functions consult. RowBytes and RowCount switch between
 * texel rows and rows of 4x4 blocks by its compressed flag. WidenTexel decodes little-endian bytes
 * per format. Formats not listed are neither creatable nor sampleable and widen to 0.
 */
#include "texel_formats.h"

#include <algorithm>

namespace platform::d3d8 {

namespace {

// Bit replication maps the top of each range to 255: Widen5(31) = 248 | 7 = 255, Widen5(16) = 128
// | 4 = 132, Widen6(63) = 252 | 3 = 255.
std::uint32_t Widen5(std::uint32_t c) { return (c << 3) | (c >> 2); }
std::uint32_t Widen6(std::uint32_t c) { return (c << 2) | (c >> 4); }
std::uint32_t Widen4(std::uint32_t c) { return (c << 4) | c; }

std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace

TexelFormatInfo FormatInfo(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      return {true, false, 4, 0, true};
    case D3DFMT_R8G8B8:
      return {true, false, 3, 0, true};
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
      return {true, false, 2, 0, true};
    case D3DFMT_DXT1:
      return {true, true, 0, 8, false};
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
      return {true, true, 0, 16, false};
    default:
      return {false, false, 0, 0, false};
  }
}

std::uint32_t RowBytes(D3DFORMAT format, std::uint32_t width) {
  const TexelFormatInfo info = FormatInfo(format);
  // One block row covers four texel rows, and even a width under 4 takes one block: DXT1 of width
  // 6 has 2 blocks, 16 bytes.
  if (info.compressed) return std::max(1u, (width + 3) / 4) * static_cast<std::uint32_t>(info.bytesPerBlock);
  return width * static_cast<std::uint32_t>(info.bytesPerTexel);
}

std::uint32_t RowCount(D3DFORMAT format, std::uint32_t height) {
  return FormatInfo(format).compressed ? std::max(1u, (height + 3) / 4) : height;
}

std::uint32_t WidenTexel(D3DFORMAT format, const std::uint8_t* p) {
  // Read little-endian: bytes 0x1F, 0xF8 give 0xF81F, which as R5G6B5 widens to 0xFFFF00FF.
  const std::uint32_t word16 = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
  switch (format) {
    case D3DFMT_A8R8G8B8:
      // In memory the bytes run blue, green, red, alpha.
      return Argb(p[3], p[2], p[1], p[0]);
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R8G8B8:
      return Argb(255, p[2], p[1], p[0]);
    case D3DFMT_R5G6B5:
      return Argb(255, Widen5(word16 >> 11), Widen6((word16 >> 5) & 63), Widen5(word16 & 31));
    case D3DFMT_X1R5G5B5:
      return Argb(255, Widen5((word16 >> 10) & 31), Widen5((word16 >> 5) & 31), Widen5(word16 & 31));
    case D3DFMT_A1R5G5B5:
      // The single alpha bit widens to 0 or 255.
      return Argb((word16 & 0x8000) ? 255 : 0, Widen5((word16 >> 10) & 31), Widen5((word16 >> 5) & 31),
                  Widen5(word16 & 31));
    case D3DFMT_A4R4G4B4:
      return Argb(Widen4(word16 >> 12), Widen4((word16 >> 8) & 15), Widen4((word16 >> 4) & 15), Widen4(word16 & 15));
    default:
      return 0;
  }
}

}  // namespace platform::d3d8
