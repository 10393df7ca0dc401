// One effect on the offline device, in its own zero-filled memory block as
// the entry routine makes it, and a frame clock the test steps by exact
// amounts: the virtual counter runs at 65,536 counts per second, so a count
// is one 1/65536 s unit of the frame step.
#pragma once

#include <gtest/gtest.h>

#include <d3d8.h>
#include <d3d8_offline.h>
#include <platform/backend.h>
#include <win32_offline.h>

#include <optional>

#include "app_state.h"
#include "effect_in_block.h"
#include "frame_clock.h"
#include "offline_intro.h"
#include "vertex_layouts.h"

template <class Effect>
class OfflineEffectTest : public ::testing::Test {
 protected:
  static constexpr LONGLONG kCountsPerSecond = 65536;

  void SetUp() override {
    platform::SelectBackend(platform::Backend::Offline);
    offline::SetPerformanceFrequency(kCountsPerSecond);
    offline::SetPerformanceCounter(0);
    StartOfflineDevice();
    effect = held.emplace().get();
  }

  void TearDown() override {
    held.reset();
    StopOfflineIntro();
  }

  // Destroys the effect (whatever its Init left) and makes a fresh one in a
  // new zero-filled block.
  void RemakeEffect() { effect = held.emplace().get(); }

  // Init, then the clock starts at counter 0, as the entry routine does.
  void InitAndStartClock() {
    ASSERT_EQ(effect->Init(), 0);
    FrameClock::Start();
  }

  // Moves the counter on by `units` (1/65536 s each) and ticks the clock.
  void Tick(LONGLONG units) {
    now += units;
    offline::SetPerformanceCounter(now);
    FrameClock::Tick();
  }

  std::optional<EffectInBlock<Effect>> held;
  Effect* effect = nullptr;
  LONGLONG now = 0;
};
