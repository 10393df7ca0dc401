#include "texel_box_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "pixel_math.h"

namespace platform::d3d8 {

namespace {

constexpr std::int64_t kOne = std::int64_t{1} << kAttributeFractionBits;

}  // namespace

bool TexelBoxClip::Init(const TriangleSetup& t, const TextureView& texture, const TexelBox& box, bool linear) {
  if (box.x0 > box.x1) return false;
  lowerLimits_ = upperLimits_ = rowTests_ = 0;
  // Lanes 0 to 3 bound the span from below, 4 to 7 from above; unused
  // lanes sit far outside the screen.
  for (int i = 0; i < kLines; ++i) line_[i] = {i < kLines / 2 ? -kFar : kFar, 0};
  // A split quad's clip comes from its left half's planes; widened by
  // how far the right half's may stray from them, it holds the right
  // half's pixels too.
  const std::int64_t slack = t.split ? t.halves.slack : 0;
  const Range u = RangeOf(box.x0, box.x1, texture.width, linear, slack);
  const Range v = RangeOf(box.y0, box.y1, texture.height, linear, slack);
  const std::int64_t u0 = static_cast<std::int32_t>(t.u);
  const std::int64_t v0 = static_cast<std::int32_t>(t.v);
  AddAxis(t, u0, t.uDx, t.uDy, u);
  AddAxis(t, v0, t.vDx, t.vDy, v);
  // The bands hold for samples whose coordinates are not clamped. A box
  // bounded on every side has those alone touch it: a clamped sample
  // reads only texels at the texture's edge.
  if (!(u.lowBounded && u.highBounded && v.lowBounded && v.highBounded)) {
    FindRows(t, u, v, nullptr);
    return true;
  }
  const Reach reach = ReachOf(linear);
  const Bands bands{BandOf(box.sum0, box.sum1, 2 * reach.low, 2 * reach.high, slack),
                    BandOf(box.difference0, box.difference1, reach.low - reach.high, reach.high - reach.low, slack)};
  AddAxis(t, u0 + v0, std::int64_t{t.uDx} + t.vDx, std::int64_t{t.uDy} + t.vDy, bands.sum);
  AddAxis(t, u0 - v0, std::int64_t{t.uDx} - t.vDx, std::int64_t{t.uDy} - t.vDy, bands.difference);
  FindRows(t, u, v, &bands);
  return true;
}

// Linear filtering reads floor(c - 1/2) and the next texel, point sampling
// floor(c); both clamp to the texture.
TexelBoxClip::Reach TexelBoxClip::ReachOf(bool linear) {
  return linear ? Reach{kAttributeHalf - kOne, kOne + kAttributeHalf} : Reach{0, kOne};
}

// An end lies open where clamped samples beyond it can touch the range.
TexelBoxClip::Range TexelBoxClip::RangeOf(int first, int last, int size, bool linear, std::int64_t slack) {
  const Reach reach = ReachOf(linear);
  return {first >= (linear ? 2 : 1), last <= size - 2, first * kOne + reach.low - slack,
          last * kOne + reach.high + slack};
}

// A band of u + v or u - v, whose coordinates reach [low, high) around
// each texel's and stray by twice the slack of one.
TexelBoxClip::Range TexelBoxClip::BandOf(int first, int last, std::int64_t low, std::int64_t high, std::int64_t slack) {
  return {true, true, first * kOne + low - 2 * slack, last * kOne + high + 2 * slack};
}

// The pixels touching the box form a parallelogram in which y is affine
// in (u, v): y = referenceY + (uDx * (v - v0) - vDx * (u - u0)) / det.
// Its extremes lie at the corners of the coordinate ranges; an open end
// leaves that side of the rows open, unless y does not depend on that
// axis. The bands, where given, form another parallelogram, and the
// pixels lie in both. A row beyond on either side absorbs rounding;
// mappings so degenerate that rounding could reach a row are left
// unrestricted.
void TexelBoxClip::FindRows(const TriangleSetup& t, const Range& u, const Range& v, const Bands* bands) {
  firstRow_ = -(1 << 30);
  endRow_ = 1 << 30;
  // Exact: gradients are within 2^30.
  const std::int64_t det = std::int64_t{t.uDx} * t.vDy - std::int64_t{t.uDy} * t.vDx;
  if (det == 0) return;
  const double u0 = static_cast<std::int32_t>(t.u);
  const double v0 = static_cast<std::int32_t>(t.v);
  const double perU = -static_cast<double>(t.vDx) / static_cast<double>(det);  // y per unit of u
  const double perV = static_cast<double>(t.uDx) / static_cast<double>(det);   // y per unit of v
  if (std::abs(perU) > 1.0 || std::abs(perV) > 1.0) return;
  // The least and greatest of perU * (u - u0) over the range, open ends
  // as infinities.
  const auto extent = [](double per, const Range& r, double origin, double* low, double* high) {
    constexpr double kOpen = 1e300;
    if (per == 0) {
      *low = *high = 0;
      return;
    }
    const double a = r.lowBounded ? per * (static_cast<double>(r.low) - origin) : (per > 0 ? -kOpen : kOpen);
    const double b = r.highBounded ? per * (static_cast<double>(r.high) - origin) : (per > 0 ? kOpen : -kOpen);
    *low = std::min(a, b);
    *high = std::max(a, b);
  };
  // The rows' extremes where y = referenceY + perA * (a - a0) + perB * (b - b0).
  const auto rows = [&](double perA, const Range& a, double a0, double perB, const Range& b, double b0,
                        double* top, double* bottom) {
    double aLow, aHigh, bLow, bHigh;
    extent(perA, a, a0, &aLow, &aHigh);
    extent(perB, b, b0, &bLow, &bHigh);
    *top = t.referenceY + aLow + bLow;
    *bottom = t.referenceY + aHigh + bHigh;
  };
  double top, bottom;
  rows(perU, u, u0, perV, v, v0, &top, &bottom);
  if (bands) {
    // perU * u + perV * v = (perU + perV) / 2 * (u + v) + (perU - perV) / 2 * (u - v)
    double bandTop, bandBottom;
    rows((perU + perV) / 2, bands->sum, u0 + v0, (perU - perV) / 2, bands->difference, u0 - v0, &bandTop,
         &bandBottom);
    top = std::max(top, bandTop);
    bottom = std::min(bottom, bandBottom);
  }
  firstRow_ = static_cast<int>(std::clamp(std::floor(top) - 1, -1e9, 1e9));
  endRow_ = static_cast<int>(std::clamp(std::ceil(bottom) + 2, -1e9, 1e9));
}

void TexelBoxClip::AddAxis(const TriangleSetup& t, std::int64_t value, std::int64_t dx, std::int64_t dy,
                           const Range& r) {
  if (!r.lowBounded && !r.highBounded) return;
  if (dx == 0) {
    rowTest_[rowTests_++] = {value, dy, t.referenceY, r};
    return;
  }
  // value + dx * (x - rx) + dy * (y - ry) = threshold, solved for x:
  // x = c + d * y. A line too steep or too far for the fixed point
  // leaves its side of the span open, which only draws more.
  const double inverse = 1.0 / static_cast<double>(dx);
  const double d = -static_cast<double>(dy) * inverse;
  const auto line = [&](std::int64_t threshold, bool lower) {
    const double c = t.referenceX + (static_cast<double>(threshold) - static_cast<double>(value) +
                                     static_cast<double>(dy) * t.referenceY) *
                                        inverse;
    const int lane = lower ? lowerLimits_++ : kLines / 2 + upperLimits_++;
    if (std::abs(c) < kLimitColumn && std::abs(d) < kLimitPerRow) {
      // Scaling by a power of two is exact, and as a multiply it is not
      // the library call std::ldexp is (a tenth of this clip's work).
      // The line carries the cut's pixel to spare: a lower line is moved
      // a column left, an upper one (a span's end) two right.
      const std::int64_t spare = (lower ? -1 : 2) * (std::int64_t{1} << kLineFractionBits);
      line_[lane] = {static_cast<std::int64_t>(std::floor(c * kLineOne)) + spare,
                     static_cast<std::int64_t>(std::floor(d * kLineOne))};
    }
  };
  if (r.lowBounded) line(r.low, dx > 0);
  if (r.highBounded) line(r.high, dx < 0);
}


}  // namespace platform::d3d8
