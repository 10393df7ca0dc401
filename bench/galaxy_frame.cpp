// The time of one frame that draws only the galaxy on the offline device:
// clear, the galaxy's Render in a scene, present. The clock steps one
// frame period per frame, so the galaxy turns and its sprites spin as in
// the intro.
#include <benchmark/benchmark.h>

#include <d3d8.h>
#include <platform/backend.h>

#include <new>

#include "app_state.h"
#include "display.h"
#include "frame_clock.h"
#include "galaxy_effect.h"
#include "runtime.h"

namespace {

// The device and the galaxy are made once per process, so every run draws
// the intro's own galaxy (the random source is never seeded again).
GalaxyEffect* GalaxyOnOfflineDevice() {
  static GalaxyEffect* galaxy = [] {
    platform::SelectBackend(platform::Backend::Offline);
    CreateDisplayDevice();
    SetInitialFilters();
    auto* effect = new (AllocateBlock(sizeof(GalaxyEffect))) GalaxyEffect;
    if (effect->Init() != 0) return static_cast<GalaxyEffect*>(nullptr);
    // Every frame but the first inherits linear filters and no depth test
    // from the effects drawn after the galaxy.
    IDirect3DDevice8* device = AppState.device;
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    FrameClock::Start();
    return effect;
  }();
  return galaxy;
}

void BM_GalaxyFrame(benchmark::State& state) {
  GalaxyEffect* galaxy = GalaxyOnOfflineDevice();
  if (!galaxy) {
    state.SkipWithError("galaxy Init failed");
    return;
  }
  IDirect3DDevice8* device = AppState.device;
  for (auto _ : state) {
    FrameClock::Tick();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF10101C, 1.0f, 0);
    device->BeginScene();
    galaxy->Render();
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
  }
}
BENCHMARK(BM_GalaxyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
