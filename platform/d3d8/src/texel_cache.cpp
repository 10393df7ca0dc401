/*
 * Keeps a texture level in the widened, padded form the rasteriser samples. Update compares each
 * row with a shadow of the bytes last seen and widens only changed rows. WidenRow also records
 * each row's non-zero colour and alpha columns. The 2 x 2 footprint content of every row touching
 * a changed row is then redone, and Summarise rebuilds both boxes from the row ranges. texels_ has
 * one extra column and row repeating the first, so a footprint at the last texel wraps without a
 * bounds check.
 */
#include "texel_cache.h"

#include <algorithm>
#include <cstring>

#include "texel_formats.h"

namespace platform::d3d8 {

TexelCache::TexelCache(D3DFORMAT format, int width, int height)
    : format_(format),
      width_(width),
      height_(height),
      texels_(static_cast<std::size_t>(width + 1) * (height + 1)),
      footprintContent_(texels_.size()),
      rows_(static_cast<std::size_t>(height)) {}

void TexelCache::Update(const std::uint8_t* bits, std::size_t pitch) {
  const std::size_t rowBytes = RowBytes(format_, static_cast<std::uint32_t>(width_));
  // On the first call every row counts as changed and the compare is skipped, so the whole level
  // is widened and summarised.
  const bool first = shadow_.empty();
  if (first) shadow_.resize(rowBytes * height_);
  std::vector<bool> changed(static_cast<std::size_t>(height_), first);
  bool any = first;
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* source = bits + y * pitch;
    std::uint8_t* copy = shadow_.data() + y * rowBytes;
    if (!first && std::memcmp(source, copy, rowBytes) == 0) continue;
    std::memcpy(copy, source, rowBytes);
    WidenRow(y, source);
    changed[y] = any = true;
  }
  if (!any) return;
  // The extra last row repeats the first; a footprint reads its row and
  // the next.
  if (changed[0]) std::copy_n(texels_.begin(), width_ + 1, texels_.begin() + static_cast<std::ptrdiff_t>(height_) * (width_ + 1));
  for (int y = 0; y < height_; ++y) {
    // Footprint row y reads rows y and y + 1, and the last row reads row 0 through the repeat row.
    // With height 4 and only row 0 changed, footprint rows 0 and 3 are redone.
    if (changed[y] || changed[y + 1 < height_ ? y + 1 : 0]) SummariseFootprints(y);
  }
  // Boxes are rebuilt from every row's summary, since a changed row can shrink them as well as
  // grow them.
  Summarise();
}

void TexelCache::WidenRow(int y, const std::uint8_t* source) {
  const int bytesPerTexel = FormatInfo(format_).bytesPerTexel;
  std::uint32_t* row = texels_.data() + static_cast<std::size_t>(y) * (width_ + 1);
  // Starts empty: first = width_ and last = -1, so a row with no non-zero texel keeps last -1,
  // which Summarise skips.
  RowSummary s{width_, -1, width_, -1};
  for (int x = 0; x < width_; ++x) {
    const std::uint32_t texel = WidenTexel(format_, source + x * bytesPerTexel);
    row[x] = texel;
    // Colour and alpha are tracked apart: 0xFF000000 counts for alpha only, 0x00000001 for colour
    // only.
    if (texel & 0x00FFFFFFu) {
      s.colourFirst = std::min(s.colourFirst, x);
      s.colourLast = x;
    }
    if (texel & 0xFF000000u) {
      s.alphaFirst = std::min(s.alphaFirst, x);
      s.alphaLast = x;
    }
  }
  // The repeated first column, read by the footprint of the last column.
  row[width_] = row[0];
  rows_[y] = s;
}

void TexelCache::SummariseFootprints(int y) {
  const auto content = [](std::uint32_t texel) {
    return static_cast<std::uint8_t>(((texel & 0x00FFFFFFu) ? kColourContent : 0) |
                                     ((texel & 0xFF000000u) ? kAlphaContent : 0));
  };
  // A footprint is blank in colour or alpha only when all four of its texels are zero there.
  const std::size_t stride = width_ + 1;
  const std::uint32_t* top = texels_.data() + y * stride;
  const std::uint32_t* bottom = top + stride;
  std::uint8_t* held = footprintContent_.data() + y * stride;
  for (int x = 0; x < width_; ++x) {
    held[x] = content(top[x]) | content(top[x + 1]) | content(bottom[x]) | content(bottom[x + 1]);
  }
}

void TexelCache::Summarise() {
  // A row's extremes of x + y and x - y lie at its first and last texels.
  const auto widen = [](TexelBox* box, int first, int last, int y) {
    *box = {std::min(box->x0, first), std::min(box->y0, y), std::max(box->x1, last), y,
            std::min(box->sum0, first + y), std::max(box->sum1, last + y),
            std::min(box->difference0, first - y), std::max(box->difference1, last - y)};
  };
  // Starts from an inverted box, so the first non-empty row sets every bound. For a 4 x 4 level
  // sum0 starts at 8 and sum1 at -8. Rows are visited top down, so widen can simply set y1 to the
  // current row.
  const int far = width_ + height_;
  colourBox_ = alphaBox_ = {width_, height_, -1, -1, far, -far, far, -far};
  for (int y = 0; y < height_; ++y) {
    const RowSummary& s = rows_[y];
    if (s.colourLast >= 0) widen(&colourBox_, s.colourFirst, s.colourLast, y);
    if (s.alphaLast >= 0) widen(&alphaBox_, s.alphaFirst, s.alphaLast, y);
  }
}

TextureView TexelCache::View() const {
  return {texels_.data(), footprintContent_.data(), width_, height_, width_ + 1, colourBox_, alphaBox_};
}

}  // namespace platform::d3d8
