// Rows are scaled and go to the framebuffer through Highway: compiled once
// per instruction set, run on the one chosen for the device's SIMD code
// (raster/simd_target.h), as Highway's own dispatch would take an ARM64
// processor without AES for one without vectors.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "picture_scaler.cpp"
#include <hwy/foreach_target.h>  // must come before highway.h
#include <hwy/cache_control.h>
#include <hwy/highway.h>

#include <algorithm>
#include <cstdint>

#include "picture_scaler.h"
#include "raster/simd_target.h"

HWY_BEFORE_NAMESPACE();
namespace platform::d3d8 {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// Copies a row into the window's framebuffer. The framebuffer is out of
// the caches by the time it is written again (the X server reads it, a
// frame is drawn in between): whole vectors go straight to memory, which
// saves reading each line of it into the cache first.
void CopyRow(std::uint32_t* to, const std::uint32_t* from, int count) {
  const hn::ScalableTag<std::uint32_t> d;
  const int lanes = static_cast<int>(hn::Lanes(d));
  int x = 0;
  for (; x < count && reinterpret_cast<std::uintptr_t>(to + x) % (lanes * sizeof(std::uint32_t)) != 0; ++x)
    to[x] = from[x];
  for (; x + lanes <= count; x += lanes) hn::Stream(hn::LoadU(d, from + x), d, to + x);
  for (; x < count; ++x) to[x] = from[x];
}

// Scales a frame row into `line`: picture pixel x shows source[columns[x]].
// Where the picture is at least the frame's size, a vector's pixels come
// from at most a vector of frame pixels starting at its first one's: one
// load and one shuffle. Other vectors, and the last frame pixels (a load
// there would pass the frame's end), take a pixel at a time.
void ScaleRow(std::uint32_t* line, const std::uint32_t* source, const int* columns, int width, int frameWidth) {
  const hn::ScalableTag<std::uint32_t> d;
  const hn::RebindToSigned<decltype(d)> di;
  const int lanes = static_cast<int>(hn::Lanes(d));
  int x = 0;
  for (; x + lanes <= width; x += lanes) {
    const int first = columns[x];
    if (columns[x + lanes - 1] - first < lanes && first + lanes <= frameWidth) {
      const auto offsets = hn::Sub(hn::LoadU(di, columns + x), hn::Set(di, first));
      hn::StoreU(hn::TableLookupLanes(hn::LoadU(d, source + first), hn::IndicesFromVec(d, offsets)), d, line + x);
    } else {
      for (int i = x; i < x + lanes; ++i) line[i] = source[columns[i]];
    }
  }
  for (; x < width; ++x) line[x] = source[columns[x]];
}

constexpr PictureScalerRows kRows{HWY_TARGET, CopyRow, ScaleRow};

}  // namespace HWY_NAMESPACE
}  // namespace platform::d3d8
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace platform::d3d8 {

namespace {

constexpr const PictureScalerRows* kListed[] = {HWY_CHOOSE_TARGET_LIST(kRows), HWY_CHOOSE_FALLBACK(kRows)};
constexpr PerTarget<PictureScalerRows> kPerTarget(kListed);

// The frame's pixel under the centre of picture pixel `d`, for a scale of
// numerator / denominator: floor((d + 1/2) / scale), exactly, in integers.
int SourceIndex(int d, std::int64_t numerator, std::int64_t denominator, int limit) {
  return std::min(static_cast<int>((2 * d + 1) * denominator / (2 * numerator)), limit - 1);
}

}  // namespace

PictureScaler::PictureScaler(int frameWidth, int frameHeight, int windowWidth, int windowHeight)
    : frameWidth_(frameWidth) {
  // The scale is windowWidth / frameWidth or windowHeight / frameHeight,
  // whichever is smaller, kept as a fraction.
  const bool widthLimits = std::int64_t{windowWidth} * frameHeight <= std::int64_t{windowHeight} * frameWidth;
  const std::int64_t numerator = widthLimits ? windowWidth : windowHeight;
  const std::int64_t denominator = widthLimits ? frameWidth : frameHeight;
  const int width = static_cast<int>(frameWidth * numerator / denominator);
  const int height = static_cast<int>(frameHeight * numerator / denominator);
  picture_ = {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};

  sourceColumns_.resize(width);
  row_.resize(width);
  for (int x = 0; x < width; ++x) sourceColumns_[x] = SourceIndex(x, numerator, denominator, frameWidth);
  // Rows map in order, so each frame row's picture rows are one span.
  firstRows_.assign(frameHeight + 1, height);
  for (int y = height - 1; y >= 0; --y) firstRows_[SourceIndex(y, numerator, denominator, frameHeight)] = y;
  for (int row = frameHeight - 1; row >= 0; --row) firstRows_[row] = std::min(firstRows_[row], firstRows_[row + 1]);
}

void PictureScaler::Scale(const std::uint32_t* frame, std::uint32_t* window, int pitch) const {
  auto* origin = reinterpret_cast<unsigned char*>(window) + std::ptrdiff_t{picture_.y} * pitch;
  const int* columns = sourceColumns_.data();
  const int width = picture_.width;
  // Each frame row is scaled once, here in the cache, then copied to
  // every picture row that shows it.
  std::uint32_t* line = row_.data();
  const PictureScalerRows& rows = kPerTarget.Chosen();
  for (std::size_t frameRow = 0; frameRow + 1 < firstRows_.size(); ++frameRow) {
    const int first = firstRows_[frameRow], end = firstRows_[frameRow + 1];
    if (first == end) continue;  // a frame row no picture row shows
    const std::uint32_t* source = frame + frameRow * frameWidth_;
    rows.scaleRow(line, source, columns, width, frameWidth_);
    for (int y = first; y < end; ++y)
      rows.copyRow(reinterpret_cast<std::uint32_t*>(origin + std::ptrdiff_t{y} * pitch) + picture_.x, line, width);
  }
  hwy::FlushStream();  // the streamed pixels are in memory before the X server is told
}

}  // namespace platform::d3d8
#endif  // HWY_ONCE
