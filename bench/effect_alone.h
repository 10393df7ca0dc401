// The benchmarks of one effect alone: the effect made on the offline
// device as the entry routine makes it, given the states the effects drawn
// before it leave, and one frame drawn as the frame composition draws it.
#pragma once

#include <d3d8.h>

#include <cstdio>
#include <cstdlib>

#include "app_state.h"
#include "effect_block.h"
#include "frame_clock.h"
#include "intro.h"
#include "offline_intro.h"

// The device, the effect initialised, the states it inherits in the intro,
// then the clock. A benchmark cannot run without its effect, so a failed
// Init ends the process.
template <class Effect>
Effect* StartEffectAlone(void (*setInheritedStates)(IDirect3DDevice8* device)) {
  StartOfflineDevice();
  Effect* effect = MakeEffect<Effect>();
  if (effect->Init() != 0) {
    std::fputs("the effect failed to initialise\n", stderr);
    std::abort();
  }
  setInheritedStates(AppState.device);
  FrameClock::Start();
  return effect;
}

// One frame of a single effect: tick, clear, its Render in a scene, present.
// The offline clock moves one frame period (1/60 s) at every present.
template <class Effect>
void DrawEffectFrame(Effect* effect) {
  IDirect3DDevice8* device = AppState.device;
  FrameClock::Tick();
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClearColour, 1.0f, 0);
  device->BeginScene();
  effect->Render();
  device->EndScene();
  device->Present(nullptr, nullptr, nullptr, nullptr);
}
