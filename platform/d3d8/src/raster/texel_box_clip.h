// Cuts a triangle's spans to the pixels whose texture sample can touch a
// texel box, so that kernels whose blending leaves a pixel unchanged for
// texels outside the box (adding black, blending at alpha 0) skip the rest.
//
// Along a row a texture coordinate is linear in x, so each end of the box's
// coordinate range is a line on the screen: per row one multiply-add per
// line. The cut is generous by a pixel on each side; every pixel it drops
// samples only texels outside the box.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "pixel_math.h"
#include "raster_types.h"
#include "triangle_setup.h"

namespace platform::d3d8 {

// Internal linkage: compiled into each kernel file for its instruction set.
namespace {

class TexelBoxClip {
 public:
  // False when no pixel of the triangle can touch the box.
  bool Init(const TriangleSetup& t, const TextureView& texture, const TexelBox& box, bool linear) {
    if (box.x0 > box.x1) return false;
    lowerLimits_ = upperLimits_ = rowTests_ = 0;
    AddAxis(t, static_cast<std::int32_t>(t.u), t.uDx, t.uDy, RangeOf(box.x0, box.x1, texture.width, linear));
    AddAxis(t, static_cast<std::int32_t>(t.v), t.vDx, t.vDy, RangeOf(box.y0, box.y1, texture.height, linear));
    return true;
  }

  // Narrows the pixels [*x0, *x1) of row y, possibly to nothing.
  void Clip(int y, int* x0, int* x1) const {
    for (int i = 0; i < rowTests_; ++i) {
      const RowTest& r = rowTest_[i];
      const std::int64_t c = r.base + r.step * (y - r.referenceY);
      if ((r.range.lowBounded && c < r.range.low) || (r.range.highBounded && c >= r.range.high)) {
        *x1 = *x0;
        return;
      }
    }
    // Branch-free: which limit cuts the span changes from row to row.
    double first = *x0;
    double end = *x1;
    for (int i = 0; i < lowerLimits_; ++i) first = std::max(first, std::floor(lower_[i].c + lower_[i].d * y) - 1);
    for (int i = 0; i < upperLimits_; ++i) end = std::min(end, std::floor(upper_[i].c + upper_[i].d * y) + 2);
    first = std::min<double>(first, *x1);
    *x0 = static_cast<int>(first);
    *x1 = static_cast<int>(std::max(end, first));
  }

 private:
  // Texture coordinates (16.16, one axis) whose samples touch a texel
  // range [first, last]: [low, high), either end possibly open. Linear
  // filtering reads floor(c - 1/2) and the next texel, point sampling
  // floor(c); both clamp to the texture.
  struct Range {
    bool lowBounded, highBounded;
    std::int64_t low, high;
  };
  struct Limit {  // the column c + d * y bounds the span from below or above
    double c, d;
  };
  struct RowTest {  // an axis constant along rows: whole rows in or out
    std::int64_t base, step;
    int referenceY;
    Range range;
  };

  static Range RangeOf(int first, int last, int size, bool linear) {
    constexpr std::int64_t kOne = std::int64_t{1} << kAttributeFractionBits;
    if (linear) {
      return {first >= 2, last <= size - 2, (first - 1) * kOne + kAttributeHalf, (last + 1) * kOne + kAttributeHalf};
    }
    return {first >= 1, last <= size - 2, first * kOne, (last + 1) * kOne};
  }

  void AddAxis(const TriangleSetup& t, std::int32_t value, std::int32_t dx, std::int32_t dy, const Range& r) {
    if (!r.lowBounded && !r.highBounded) return;
    if (dx == 0) {
      rowTest_[rowTests_++] = {value, dy, t.referenceY, r};
      return;
    }
    // value + dx * (x - rx) + dy * (y - ry) = threshold, solved for x.
    const double inverse = 1.0 / dx;
    const double d = -static_cast<double>(dy) * inverse;
    const auto line = [&](std::int64_t threshold, bool lower) {
      const double c = t.referenceX + (static_cast<double>(threshold) - value + static_cast<double>(dy) * t.referenceY) *
                                          inverse;
      if (lower) {
        lower_[lowerLimits_++] = {c, d};
      } else {
        upper_[upperLimits_++] = {c, d};
      }
    };
    if (r.lowBounded) line(r.low, dx > 0);
    if (r.highBounded) line(r.high, dx < 0);
  }

  Limit lower_[2], upper_[2];
  int lowerLimits_ = 0, upperLimits_ = 0;
  RowTest rowTest_[2];
  int rowTests_ = 0;
};

}  // namespace

}  // namespace platform::d3d8
