// Cut, texel box: a triangle's spans cut to the pixels whose texture
// sample can touch a texel box (raster_types.h, TexelBox), so that kernels
// whose blending leaves a pixel unchanged for texels outside the box
// (adding black, blending at alpha 0) skip the rest. Small turned sprites
// with dark corners lose most of their pixels to it: the box bounds the
// lit texels, its diagonal bands cut its corners.
//
// Along a row a texture coordinate is linear in x, so each end of the box's
// coordinate range is a line on the screen, and so is each end of its
// diagonal bands (u + v and u - v): per row one add for each of up to
// eight lines, stepped in 40.24 fixed point (a double's floor per line and
// row cost a tenth of the page's frame). The cut is generous by a pixel on
// each side, which the fixed point's error (under 1/8 pixel) cannot use
// up; every pixel it drops samples only texels outside the box.
#pragma once

#include <algorithm>
#include <cstdint>

#include "raster_types.h"
#include "span_walker.h"
#include "triangle_setup.h"

namespace platform::d3d8 {

class TexelBoxClip {
 public:
  // False when no pixel of the triangle can touch the box.
  bool Init(const TriangleSetup& t, const TextureView& texture, const TexelBox& box, bool linear);

  // The rows of `rows` that can hold pixels touching the box: walking
  // only these spares the edge stepping of rows that Clip would empty.
  RowBand Rows(RowBand rows) const { return {std::max(rows.begin, firstRow_), std::min(rows.end, endRow_)}; }

  // Narrows each row's pixels, possibly to nothing.
  void Clip(SpanRows* spans) const {
    // Each line's column on the batch's rows, stepped: the same integers
    // as column + perRow * y.
    std::int64_t at[kLines];
    for (int i = 0; i < kLines; ++i) at[i] = line_[i].column + line_[i].perRow * spans->first;
    for (int r = 0; r < spans->count; ++r) {
      std::int64_t limit[kLines];
      for (int i = 0; i < kLines; ++i) {
        limit[i] = at[i] >> kLineFractionBits;
        at[i] += line_[i].perRow;
      }
      // Lines 0 to 3 bound the span from below, 4 to 7 from above.
      const std::int64_t x0 = spans->x0[r];
      const std::int64_t x1 = spans->x1[r];
      const std::int64_t first = std::min(std::max({limit[0], limit[1], limit[2], limit[3], x0}), x1);
      const std::int64_t end = std::max(std::min({limit[4], limit[5], limit[6], limit[7], x1}), first);
      spans->x0[r] = static_cast<int>(first);
      spans->x1[r] = static_cast<int>(end);
    }
    for (int i = 0; i < rowTests_; ++i) {
      const RowTest& t = rowTest_[i];
      for (int r = 0; r < spans->count; ++r) {
        const std::int64_t c = t.base + t.step * (spans->first + r - t.referenceY);
        if ((t.range.lowBounded && c < t.range.low) || (t.range.highBounded && c >= t.range.high)) {
          spans->x1[r] = spans->x0[r];
        }
      }
    }
  }

 private:
  // Texture coordinates (16.16) whose samples touch a texel range
  // [first, last]: [low, high), either end possibly open.
  struct Range {
    bool lowBounded, highBounded;
    std::int64_t low, high;
  };
  // The coordinates on one axis whose samples touch texel x, unclamped:
  // [x + low, x + high).
  struct Reach {
    std::int64_t low, high;
  };
  struct Bands {  // of u + v and u - v
    Range sum, difference;
  };
  struct RowTest {  // an axis constant along rows: whole rows in or out
    std::int64_t base, step;
    int referenceY;
    Range range;
  };

  static Reach ReachOf(bool linear);
  static Range RangeOf(int first, int last, int size, bool linear, std::int64_t slack);
  static Range BandOf(int first, int last, std::int64_t low, std::int64_t high, std::int64_t slack);
  void FindRows(const TriangleSetup& t, const Range& u, const Range& v, const Bands* bands);
  void AddAxis(const TriangleSetup& t, std::int64_t value, std::int64_t dx, std::int64_t dy, const Range& r);

  // The column c + d * y of each line, both in 40.24 fixed point. Rows
  // lie within the target, so below 2^21: with |c| < 2^30 and |d| < 2^10
  // no sum reaches 2^63, and as each is rounded down by under 2^-24, a
  // row's column is off by less than 2^-24 * (1 + 2^21) = 1/8 pixel, inside
  // the pixel of slack.
  struct Line {
    std::int64_t column, perRow;
  };
  static constexpr int kLines = 8;
  static constexpr int kLineFractionBits = 24;
  static constexpr double kLineOne = 1 << kLineFractionBits;
  static constexpr double kLimitColumn = 1 << 30;
  static constexpr double kLimitPerRow = 1 << 10;
  static constexpr std::int64_t kFar = std::int64_t{1} << 54;  // 2^30 columns
  Line line_[kLines];
  int lowerLimits_ = 0, upperLimits_ = 0;
  RowTest rowTest_[4];
  int rowTests_ = 0;
  int firstRow_ = 0, endRow_ = 0;  // rows [firstRow_, endRow_) may touch the box
};

}  // namespace platform::d3d8
