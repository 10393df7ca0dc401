// Walks a set-up triangle row by row and hands each row's run of covered
// pixels to a span function. The run's ends come from exact integer
// stepping of the edges, so they are the pixels the reference
// rasteriser's edge functions accept, and no per-pixel coverage test is
// left for the kernels.
#pragma once

#include <algorithm>
#include <cstdint>

#include "raster_types.h"
#include "triangle_setup.h"

namespace platform::d3d8 {

// Internal linkage on purpose: each kernel file compiles the walker for its
// own instruction set, and no copy may stand in for another's at link time.
namespace {

constexpr std::int64_t kOne = std::int64_t{1} << kSubpixelBits;

inline std::int64_t FloorDivide(std::int64_t n, std::int64_t d) {  // d > 0
  const std::int64_t q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}

// The first pixel column at or right of an edge on successive rows:
// column = ceil(x(row)), where x(row) = xa + (row - ya) * dx / dy on pixel
// centre rows. Kept as column and remainder of ceil(n / d), n growing by a
// constant step per row, so stepping stays exact.
struct EdgeStepper {
  std::int64_t column, remainder, denominator, stepColumns, stepRemainder;

  void Start(std::int64_t xa, std::int64_t ya, std::int64_t xb, std::int64_t yb, int row) {
    const std::int64_t dx = xb - xa;
    const std::int64_t dy = yb - ya;
    denominator = dy * kOne;
    const std::int64_t n = xa * dy + (row * kOne - ya) * dx;
    column = -FloorDivide(-n, denominator);
    remainder = column * denominator - n;
    const std::int64_t step = dx * kOne;
    stepColumns = FloorDivide(step, denominator);
    stepRemainder = step - stepColumns * denominator;
  }

  void Step() {
    column += stepColumns;
    remainder -= stepRemainder;
    if (remainder < 0) {
      remainder += denominator;
      ++column;
    }
  }
};

// span(row, firstColumn, endColumn) for every non-empty run of the rows
// that `rows` owns; columns are already within [0, width).
template <typename Span>
inline void WalkSpans(const TriangleSetup& t, int width, RowShare rows, Span&& span) {
  int top = 0, middle = 1, bottom = 2;
  if (t.y[middle] < t.y[top]) std::swap(middle, top);
  if (t.y[bottom] < t.y[middle]) std::swap(bottom, middle);
  if (t.y[middle] < t.y[top]) std::swap(middle, top);
  const std::int64_t xt = t.x[top], yt = t.y[top];
  const std::int64_t xm = t.x[middle], ym = t.y[middle];
  const std::int64_t xb = t.x[bottom], yb = t.y[bottom];
  // The middle vertex right of the long edge puts the long edge on the left.
  const bool longEdgeLeft = (xb - xt) * (ym - yt) - (yb - yt) * (xm - xt) < 0;
  const int firstRow = t.rowBegin;
  const int middleRow = static_cast<int>(std::clamp<std::int64_t>((ym + kOne - 1) >> kSubpixelBits, firstRow, t.rowEnd));

  EdgeStepper longEdge;
  longEdge.Start(xt, yt, xb, yb, firstRow);
  EdgeStepper shortEdge;
  const auto run = [&](int from, int to) {
    for (int row = from; row < to; ++row) {
      if (rows.Owns(row)) {
        const std::int64_t left = longEdgeLeft ? longEdge.column : shortEdge.column;
        const std::int64_t right = longEdgeLeft ? shortEdge.column : longEdge.column;
        const int x0 = static_cast<int>(std::max<std::int64_t>(left, 0));
        const int x1 = static_cast<int>(std::min<std::int64_t>(right, width));
        if (x0 < x1) span(row, x0, x1);
      }
      longEdge.Step();
      shortEdge.Step();
    }
  };
  // Rows above the middle vertex follow the upper short edge, the others
  // the lower one; an edge without height has no rows.
  if (firstRow < middleRow) {
    shortEdge.Start(xt, yt, xm, ym, firstRow);
    run(firstRow, middleRow);
  }
  if (middleRow < t.rowEnd) {
    shortEdge.Start(xm, ym, xb, yb, middleRow);
    run(middleRow, t.rowEnd);
  }
}

}  // namespace

}  // namespace platform::d3d8
