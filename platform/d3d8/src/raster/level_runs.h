// Cut, level runs: what the fast path knows of each depth row, one run of
// columns that all hold the same depth. Many small overlapping draws that
// test NOT EQUAL against the one level depth they all write fail wherever
// a run of that depth lies, once an earlier draw covered it; cutting their
// spans to outside it skips those pixels unvisited (seven in ten of such
// draws' pixels in the frames measured). Every depth write keeps the run
// true: clears and level fills extend or replace it, other writes cut it
// back.
#pragma once

#include <algorithm>

#include "raster_types.h"

namespace platform::d3d8 {

struct LevelRun {
  int begin = 0, end = 0;  // columns [begin, end); none when begin >= end
  float z = 0.0f;

  // Columns [x0, x1) may now hold anything: the run keeps its longer part
  // outside them.
  void Changed(int x0, int x1) {
    if (x0 >= x1 || x1 <= begin || end <= x0) return;
    if (x0 - begin >= end - x1) {
      end = x0;
    } else {
      begin = x1;
    }
  }

  // Columns [x0, x1) now all hold `level`. The newest fill is kept over an
  // older run it does not join: the next draws are likelier to overlap it.
  void Filled(int x0, int x1, float level) {
    if (x0 >= x1) return;
    if (begin < end && level == z && x0 <= end && begin <= x1) {
      begin = std::min(begin, x0);
      end = std::max(end, x1);
    } else {
      *this = {x0, x1, level};
    }
  }

  // Whether a depth test fails where the depths are equal.
  static bool FailsOnEqual(DepthFunction function) {
    return function == DepthFunction::Never || function == DepthFunction::Less ||
           function == DepthFunction::Greater || function == DepthFunction::NotEqual;
  }

  // Cuts from the span [*x0, *x1) the columns where a level depth `level`,
  // under a test that fails on equal depths, fails for certain: those in
  // the run, when the run holds that depth. Only a run over one end of the
  // span is cut away; one wholly inside it is left.
  void CutFailing(float level, int* x0, int* x1) const {
    if (begin >= end || level != z) return;
    if (begin <= *x0 && *x0 < end) {
      *x0 = std::min(end, *x1);
    } else if (begin < *x1 && *x1 <= end) {
      *x1 = std::max(begin, *x0);
    }
  }
};

}  // namespace platform::d3d8
