// Splits the target's rows into one band per thread so that each does
// about the same work: after every frame the bands move towards equal
// shares of the time the threads took, each band's time taken as spread
// evenly over its rows. Where the bands lie changes no pixel.
#pragma once

#include <vector>

#include "raster_types.h"

namespace platform::d3d8 {

class RowBalancer {
 public:
  RowBalancer(int height, int bands);

  RowBand Band(int band) const { return {starts_[band], starts_[band + 1]}; }
  // How long each band took this time, in any unit.
  void Rebalance(const std::vector<double>& times);

 private:
  std::vector<int> starts_;  // bands + 1 entries, from 0 to the height
};

}  // namespace platform::d3d8
