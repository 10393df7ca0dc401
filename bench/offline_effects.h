// The benchmarks' start-up: effects made on the offline device as the entry
// routine makes them, and one frame drawn as the frame composition draws it.
#pragma once

#include <d3d8.h>
#include <platform/backend.h>

#include <cstdlib>
#include <new>

#include "app_state.h"
#include "frame_clock.h"
#include "galaxy_effect.h"
#include "intro.h"
#include "logo_effect.h"
#include "runtime.h"
#include "scroller_effect.h"

// The offline device and its initial filters, as start-up makes them.
inline void CreateOfflineDevice() {
  platform::SelectBackend(platform::Backend::Offline);
  CreateDisplayDevice();
  SetInitialFilters();
}

// An effect in its own memory block, initialised; a benchmark cannot run
// without it, so a failed Init ends the process.
template <class Effect>
Effect* CreateEffect() {
  Effect* effect = new (AllocateBlock(sizeof(Effect))) Effect();
  if (effect->Init() != 0) std::abort();
  return effect;
}

template <class Effect>
void DestroyEffect(Effect* effect) {
  effect->~Effect();
  ReleaseBlock(effect);
}

// One frame of a single effect: tick, clear, its Render in a scene, present.
// The offline clock moves one frame period (1/60 s) at every present.
template <class Effect>
void DrawEffectFrame(Effect* effect) {
  IDirect3DDevice8* device = AppState.device;
  FrameClock::Tick();
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF10101C, 1.0f, 0);
  device->BeginScene();
  effect->Render();
  device->EndScene();
  device->Present(nullptr, nullptr, nullptr, nullptr);
}

// Start-up as the entry routine does it, without the window and the music:
// the device, the three effects in their order, then the clock.
inline void StartOfflineIntro() {
  CreateOfflineDevice();
  AppState.logo = CreateEffect<LogoEffect>();
  AppState.galaxy = CreateEffect<GalaxyEffect>();
  AppState.scroller = CreateEffect<ScrollerEffect>();
  FrameClock::Start();
}

// Releases what StartOfflineIntro made, as Shutdown does, without ending.
inline void StopOfflineIntro() {
  DestroyEffect(AppState.galaxy);
  DestroyEffect(AppState.scroller);
  DestroyEffect(AppState.logo);
  AppState.device->Release();
  AppState.direct3d->Release();
  AppState = {};
}
