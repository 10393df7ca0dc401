// Walk stage: a set-up triangle, or a convex quad merged from two of
// them, walked row by row, giving each row's run of covered pixels, a
// batch of rows at a time. The run's ends come from exact integer stepping
// of the edges, so they are the pixels the reference rasteriser's edge
// functions accept, and no per-pixel coverage test is left for the
// kernels, which drive the loop.
#pragma once

#include <algorithm>
#include <cstdint>

#include "raster_types.h"
#include "triangle_setup.h"

namespace platform::d3d8 {

namespace span_walk {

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

  // Without a branch: the carry comes as often as the slope says, which
  // no predictor guesses.
  void Step() {
    remainder -= stepRemainder;
    const std::int64_t carry = remainder >> 63;  // -1 when it went negative
    remainder += denominator & carry;
    column += stepColumns - carry;
  }
};

// One side of the outline, from the top corner down: going forwards
// through the clockwise corners gives the right side, backwards the left.
// An edge serves the rows whose centres lie from its upper end to just
// above its lower end, so flat edges serve none.
struct Chain {
  const TriangleSetup* t;
  int corner;     // upper end of the current edge
  int direction;  // +1 or -1 around the outline
  int end;        // lower end of the current edge
  std::int64_t endY;
  EdgeStepper edge;

  int Next(int c) const {
    c += direction;
    return c < 0 ? c + t->corners : c == t->corners ? 0 : c;
  }

  // Moves down to the edge serving `row` and starts it there. Each side
  // descends monotonically, and every row walked lies above the bottom
  // corner, so such an edge exists.
  void Seek(int row) {
    const std::int64_t y = row * kOne;
    end = Next(corner);
    while (t->y[end] <= y) {
      corner = end;
      end = Next(corner);
    }
    endY = t->y[end];
    edge.Start(t->x[corner], t->y[corner], t->x[end], endY, row);
  }

  void Step(int nextRow) {
    if (endY <= nextRow * kOne) {
      Seek(nextRow);
    } else {
      edge.Step();
    }
  }
};

}  // namespace span_walk

// The runs of a batch of consecutive rows, x0[i] and x1[i] for row
// first + i: pixels [x0, x1) within [0, width), none where x0 >= x1.
// Batched, the edge stepping runs in a loop of its own with its state in
// registers; called once per row it cost a third of the work per row and
// pushed the kernels' vectors out of registers.
struct SpanRows {
  static constexpr int kCapacity = 32;
  int first;
  int count;
  int x0[kCapacity];
  int x1[kCapacity];
  // Split quads only: the row's pixels from this column on are the right
  // half's (HalfSplit); it may lie outside [x0, x1).
  int split[kCapacity];
};

class SpanWalker {
 public:
  SpanWalker(const TriangleSetup& t, int width, RowBand rows)
      : width_(width), row_(std::max(t.rowBegin, rows.begin)), end_(std::min(t.rowEnd, rows.end)) {
    if (row_ >= end_) return;
    int top = 0;
    for (int c = 1; c < t.corners; ++c) {
      if (t.y[c] < t.y[top]) top = c;
    }
    right_ = {&t, top, 1, 0, 0, {}};
    left_ = {&t, top, -1, 0, 0, {}};
    right_.Seek(row_);
    left_.Seek(row_);
    if (t.split) {
      const HalfSplit& h = t.halves;
      shared_ = &h;
      sharedTop_ = {t.x[h.top], t.y[h.top]};
      sharedBottom_ = {t.x[h.bottom], t.y[h.bottom]};
    }
  }

  // The next batch of rows; false when no row is left.
  bool Next(SpanRows* spans) {
    if (row_ >= end_) return false;
    const int count = std::min(end_ - row_, SpanRows::kCapacity);
    span_walk::Chain left = left_;
    span_walk::Chain right = right_;
    const std::int64_t width = width_;
    for (int i = 0; i < count; ++i) {
      spans->x0[i] = static_cast<int>(std::max<std::int64_t>(left.edge.column, 0));
      spans->x1[i] = static_cast<int>(std::min<std::int64_t>(right.edge.column, width));
      const int next = row_ + i + 1;
      // The last row has no edge below it to step to.
      if (next < end_) {
        left.Step(next);
        right.Step(next);
      }
    }
    spans->first = row_;
    spans->count = count;
    if (shared_) Split(spans);
    row_ += count;
    left_ = left;
    right_ = right;
    return true;
  }

 private:
  struct Point {
    std::int64_t x, y;
  };

  // Each row's split column: the shared edge's, stepped like the outline's
  // edges, on the rows it serves; past either end, the whole row is one
  // half's.
  void Split(SpanRows* spans) {
    constexpr int kAllRight = -(1 << 30), kAllLeft = 1 << 30;
    for (int i = 0; i < spans->count; ++i) {
      const int row = spans->first + i;
      const std::int64_t y = row * span_walk::kOne;
      if (y < sharedTop_.y) {
        spans->split[i] = shared_->aboveIsRight ? kAllRight : kAllLeft;
      } else if (y >= sharedBottom_.y) {
        spans->split[i] = shared_->belowIsRight ? kAllRight : kAllLeft;
      } else {
        if (!sharedStarted_) {
          sharedEdge_.Start(sharedTop_.x, sharedTop_.y, sharedBottom_.x, sharedBottom_.y, row);
          sharedStarted_ = true;
        } else {
          sharedEdge_.Step();
        }
        spans->split[i] = static_cast<int>(sharedEdge_.column);
      }
    }
  }

  int width_;
  int row_, end_;
  span_walk::Chain left_{}, right_{};
  // Split quads: the shared edge, started at the first row it serves.
  const HalfSplit* shared_ = nullptr;
  Point sharedTop_{}, sharedBottom_{};
  bool sharedStarted_ = false;
  span_walk::EdgeStepper sharedEdge_{};
};

}  // namespace platform::d3d8
