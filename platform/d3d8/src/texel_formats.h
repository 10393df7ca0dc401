// Texture formats the device creates: their memory layout and how their
// texels widen to 0xAARRGGBB words for sampling.
#pragma once

#include <cstdint>

#include <d3d8.h>

namespace platform::d3d8 {

struct TexelFormatInfo {
  bool creatable;
  bool compressed;    // DXT: 4x4 blocks
  int bytesPerTexel;  // uncompressed; 0 for compressed
  int bytesPerBlock;  // compressed; 0 otherwise
  bool sampleable;    // drawn with: every uncompressed format
};

TexelFormatInfo FormatInfo(D3DFORMAT format);

// Bytes of one row of texels (uncompressed) or of 4x4 blocks (compressed).
std::uint32_t RowBytes(D3DFORMAT format, std::uint32_t width);
// Rows of texels or of blocks.
std::uint32_t RowCount(D3DFORMAT format, std::uint32_t height);

// One texel of an uncompressed format as 0xAARRGGBB; channels narrower than
// 8 bits widen by bit replication, formats without alpha are opaque.
std::uint32_t WidenTexel(D3DFORMAT format, const std::uint8_t* texel);

}  // namespace platform::d3d8
