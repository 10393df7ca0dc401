#include "row_balancer.h"

#include <algorithm>
#include <cmath>

namespace platform::d3d8 {

RowBalancer::RowBalancer(int height, int bands) : starts_(static_cast<std::size_t>(bands) + 1) {
  for (int i = 0; i <= bands; ++i) starts_[i] = height * i / bands;
}

void RowBalancer::Rebalance(const std::vector<double>& times) {
  const int bands = static_cast<int>(starts_.size()) - 1;
  double total = 0;
  for (double t : times) total += t;
  if (!(total > 0)) return;
  std::vector<int> next(starts_);
  // Walk the cumulative time, piecewise linear over the rows, and cut it
  // into equal parts.
  int band = 0;
  double before = 0;  // time of the bands before `band`
  for (int cut = 1; cut < bands; ++cut) {
    const double target = total * cut / bands;
    while (band < bands - 1 && before + times[band] < target) before += times[band++];
    const int rows = starts_[band + 1] - starts_[band];
    const double fraction = times[band] > 0 ? (target - before) / times[band] : 0.5;
    const double ideal = starts_[band] + fraction * rows;
    // Halfway there: a frame's timing is noisy.
    next[cut] = static_cast<int>(std::lround((starts_[cut] + ideal) / 2));
  }
  // Every band keeps at least one row.
  for (int cut = 1; cut < bands; ++cut) next[cut] = std::clamp(next[cut], next[cut - 1] + 1, next.back() - (bands - cut));
  starts_ = next;
}

}  // namespace platform::d3d8
