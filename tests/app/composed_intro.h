// The intro's three effects made on the offline device, with the clock
// started, as the entry routine leaves them before its first frame.
#pragma once

#include <gtest/gtest.h>

#include <new>

#include <platform/backend.h>

#include "app_state.h"
#include "frame_clock.h"
#include "galaxy_effect.h"
#include "intro.h"
#include "logo_effect.h"
#include "runtime.h"
#include "scroller_effect.h"

template <class Effect>
Effect* CreateEffect() {
  Effect* effect = new (AllocateBlock(sizeof(Effect))) Effect();
  EXPECT_EQ(effect->Init(), 0);
  return effect;
}

inline void StartComposedIntro() {
  platform::SelectBackend(platform::Backend::Offline);
  CreateDisplayDevice();
  SetInitialFilters();
  AppState.logo = CreateEffect<LogoEffect>();
  AppState.galaxy = CreateEffect<GalaxyEffect>();
  AppState.scroller = CreateEffect<ScrollerEffect>();
  FrameClock::Start();
}
