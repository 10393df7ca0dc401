// The level-run cut against the depths it describes and the reference's
// depth test: through any clears, level fills and other writes to a depth
// row, every column of the row's run holds the run's depth, so every
// column the cut takes from a span is one where the reference's test fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "level_runs.h"
#include "pixel_pipeline.h"

namespace {

using platform::d3d8::DepthFunction;
using platform::d3d8::LevelRun;

TEST(LevelRun, FailsOnEqualAsTheReferenceDepthTestDoes) {
  for (int f = 0; f <= static_cast<int>(DepthFunction::Always); ++f) {
    const DepthFunction function = static_cast<DepthFunction>(f);
    EXPECT_EQ(LevelRun::FailsOnEqual(function), !platform::d3d8::DepthPasses(function, 0.5f, 0.5f))
        << "function " << f;
  }
}

TEST(LevelRun, HoldsTrueOfItsRowAndCutsOnlyWhereTheTestFails) {
  constexpr int kColumns = 64;
  std::mt19937 random(4);
  std::vector<float> row(kColumns, 1.0f);
  LevelRun run{0, kColumns, 1.0f};  // as a cleared row starts
  const float levels[] = {0.25f, 0.5f, 1.0f};
  int cut = 0;
  for (int step = 0; step < 5000; ++step) {
    int x0 = static_cast<int>(random() % (kColumns + 1)), x1 = static_cast<int>(random() % (kColumns + 1));
    if (x0 > x1) std::swap(x0, x1);
    const float level = levels[random() % 3];
    switch (random() % 3) {
      case 0:  // a clear, or a level draw that leaves all its columns at the level
        std::fill(row.begin() + x0, row.begin() + x1, level);
        run.Filled(x0, x1, level);
        break;
      case 1:  // any other write: some columns take other depths
        for (int x = x0; x < x1; ++x) {
          if (random() % 2) row[x] = levels[random() % 3] + 0.125f;
        }
        run.Changed(x0, x1);
        break;
      default: {  // a level draw whose test fails on equal depths
        int first = x0, end = x1;
        run.CutFailing(level, &first, &end);
        ASSERT_TRUE(first >= end || (x0 <= first && end <= x1)) << "the span may only shrink";
        for (int x = x0; x < x1; ++x) {
          if (first <= x && x < end) continue;
          ASSERT_EQ(row[x], level) << "step " << step << ": column " << x << " cut, where the test passes";
          ++cut;
        }
      }
    }
    for (int x = std::max(run.begin, 0); x < std::min(run.end, kColumns); ++x) {
      ASSERT_EQ(row[x], run.z) << "step " << step << ": column " << x << " of the run [" << run.begin << ", "
                               << run.end << ")";
    }
  }
  EXPECT_GT(cut, 2000) << "the cut took too little";
}

struct CutCase {
  LevelRun run;
  float level;
  int x0, x1;               // the span
  int expected0, expected1;  // what is left of it
};

class CutFailing : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutFailing, TakesTheRunFromOneEndOfTheSpan) {
  const CutCase& c = GetParam();
  int x0 = c.x0, x1 = c.x1;
  c.run.CutFailing(c.level, &x0, &x1);
  EXPECT_EQ(x0, c.expected0);
  EXPECT_EQ(x1, c.expected1);
}

INSTANTIATE_TEST_SUITE_P(Table, CutFailing,
                         ::testing::Values(CutCase{{10, 50, 0.5f}, 0.5f, 20, 60, 50, 60},   // run over the start
                                           CutCase{{10, 50, 0.5f}, 0.5f, 0, 30, 0, 10},     // over the end
                                           CutCase{{10, 50, 0.5f}, 0.5f, 20, 30, 30, 30},   // over all of it
                                           CutCase{{20, 30, 0.5f}, 0.5f, 10, 40, 10, 40},   // inside: left
                                           CutCase{{10, 50, 0.5f}, 0.25f, 20, 30, 20, 30},  // another depth
                                           CutCase{{10, 10, 0.5f}, 0.5f, 0, 30, 0, 30}));   // no run

}  // namespace
