// The form of a texture level that the rasteriser samples, kept in step
// with the level's own bytes (texel_formats.h): texels widened to
// 0xAARRGGBB words with a repeated first column and row, what each 2 x 2
// footprint holds, and the boxes outside which the texture is zero
// (raster_types.h, TextureView).
//
// Update compares the level's rows with the copy it widened last time and
// widens only the rows that changed: a program that rewrites a band of a
// large texture (16 rows of 512, say) pays for that band alone.
#pragma once

#include <cstdint>
#include <vector>

#include <d3d8.h>

#include "raster/raster_types.h"

namespace platform::d3d8 {

class TexelCache {
 public:
  // An uncompressed level of a power-of-two size.
  TexelCache(D3DFORMAT format, int width, int height);

  void Update(const std::uint8_t* bits, std::size_t pitch);
  TextureView View() const;

 private:
  // Columns [first, last] of a row that are non-zero in colour or alpha.
  struct RowSummary {
    int colourFirst, colourLast, alphaFirst, alphaLast;
  };

  void WidenRow(int y, const std::uint8_t* source);
  void SummariseFootprints(int y);
  void Summarise();

  D3DFORMAT format_;
  int width_, height_;
  std::vector<std::uint8_t> shadow_;  // the level's bytes as last widened
  std::vector<std::uint32_t> texels_;
  std::vector<std::uint8_t> footprintContent_;  // laid out as texels_
  std::vector<RowSummary> rows_;
  TexelBox colourBox_{}, alphaBox_{};
};

}  // namespace platform::d3d8
