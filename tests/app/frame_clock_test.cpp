#include <gtest/gtest.h>

#include <platform/backend.h>
#include <win32_offline.h>

#include "frame_clock.h"

namespace {

// Drives the clock from the offline backend's scripted counter.
class FrameClockTest : public ::testing::Test {
 protected:
  void StartAt(LONGLONG frequency, LONGLONG count) {
    platform::SelectBackend(platform::Backend::Offline);
    offline::SetPerformanceFrequency(frequency);
    offline::SetPerformanceCounter(count);
    start = count;
    FrameClock::Start();
  }
  float TickAt(LONGLONG sinceStart) {
    offline::SetPerformanceCounter(start + sinceStart);
    FrameClock::Tick();
    return FrameClock::Step();
  }
  LONGLONG start = 0;
};

TEST_F(FrameClockTest, StepIsZeroUntilTheFirstTick) {
  StartAt(10'000'000, 0);
  EXPECT_EQ(FrameClock::Step(), 0.0f);
}

TEST_F(FrameClockTest, TicksLessThanOneUnitApartCarryTheirCounts) {
  StartAt(10'000'000, 5000);  // one unit is about 152.6 counts
  EXPECT_EQ(TickAt(100), 0.0f);
  EXPECT_EQ(TickAt(150), 0.0f);
  // Nothing was handed out, so 310 counts since start make two whole units.
  EXPECT_EQ(TickAt(310), 2.0f / 65536.0f);
}

TEST_F(FrameClockTest, ExactlyOneSecondOfCountsIsOneSecondAndMovesTheBaseByF) {
  const LONGLONG f = 3'579'545;
  StartAt(f, 1'000);
  EXPECT_EQ(TickAt(f), 1.0f);
  EXPECT_EQ(TickAt(f), 0.0f);  // the base moved by exactly f
  EXPECT_EQ(TickAt(2 * f), 1.0f);
}

TEST_F(FrameClockTest, StepsAddUpToTheElapsedTimeWhenFIsAMultipleOf65536) {
  const LONGLONG f = 65536LL * 153;
  StartAt(f, 77);
  double total = 0.0;
  LONGLONG now = 0;
  for (int frame = 0; frame < 1000; ++frame) {
    now += 12'345 + frame * 7;
    total += TickAt(now);
  }
  const double elapsedSeconds = static_cast<double>(now) / static_cast<double>(f);
  EXPECT_LE(total, elapsedSeconds);
  EXPECT_GT(total, elapsedSeconds - 1.0 / 65536.0);
}

TEST_F(FrameClockTest, BaseCarriesIntoTheHighWordWhenItsLowWordWraps) {
  const LONGLONG f = 10'000'000;
  StartAt(f, 0xFFFF'FF00LL);
  EXPECT_EQ(TickAt(f), 1.0f);
  EXPECT_EQ(TickAt(f + f / 2), 0.5f);
  EXPECT_EQ(TickAt(3 * f), 1.5f);
}

TEST_F(FrameClockTest, AnIntervalTooLongFor32BitsOfUnitsIsClampedAndTheRestCarried) {
  const LONGLONG f = 1'000'000;
  StartAt(f, 0);
  const LONGLONG seventyThousandSeconds = 70'000 * f;
  // The largest step, 0xFFFFFFFF units, rounds to 65536.0 as a float.
  EXPECT_EQ(TickAt(seventyThousandSeconds), 65536.0f);
  // What the clamped step left out comes in the next step.
  EXPECT_NEAR(TickAt(seventyThousandSeconds), 70'000.0 - 65535.99998, 0.001);
}

}  // namespace
