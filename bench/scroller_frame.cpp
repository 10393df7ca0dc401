// The time of one frame that draws only the scroller on the offline device
// (clear, the scroller's Render in a scene, present), and of rendering one
// line into its band, which Render does whenever a line comes in.
#include <benchmark/benchmark.h>

#include <d3d8.h>
#include <platform/backend.h>

#include <new>

#include "app_state.h"
#include "display.h"
#include "frame_clock.h"
#include "runtime.h"
#include "scroller_effect.h"

namespace {

// The device and the scroller are made once per process. The states are
// those the galaxy and the logo leave for the scroller in the intro.
ScrollerEffect* ScrollerOnOfflineDevice() {
  static ScrollerEffect* scroller = [] {
    platform::SelectBackend(platform::Backend::Offline);
    CreateDisplayDevice();
    SetInitialFilters();
    auto* effect = new (AllocateBlock(sizeof(ScrollerEffect))) ScrollerEffect;
    if (effect->Init() != 0) return static_cast<ScrollerEffect*>(nullptr);
    IDirect3DDevice8* device = AppState.device;
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    FrameClock::Start();
    return effect;
  }();
  return scroller;
}

// The offline clock steps one frame period (1/60 s) per frame, so a line
// comes in, and is rendered, about every 96 frames.
void BM_ScrollerFrame(benchmark::State& state) {
  ScrollerEffect* scroller = ScrollerOnOfflineDevice();
  if (!scroller) {
    state.SkipWithError("scroller Init failed");
    return;
  }
  IDirect3DDevice8* device = AppState.device;
  for (auto _ : state) {
    FrameClock::Tick();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF10101C, 1.0f, 0);
    device->BeginScene();
    scroller->Render();
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
  }
}
BENCHMARK(BM_ScrollerFrame)->Unit(benchmark::kMillisecond);

void BM_ScrollerRenderLine(benchmark::State& state) {
  ScrollerEffect* scroller = ScrollerOnOfflineDevice();
  if (!scroller) {
    state.SkipWithError("scroller Init failed");
    return;
  }
  // A wrapped paragraph line, as wide as lines get.
  ScrollLine* line = scroller->firstLine;
  for (ScrollLine* candidate = line->next; candidate != scroller->firstLine; candidate = candidate->next)
    if (candidate->width > line->width) line = candidate;
  for (auto _ : state) scroller->RenderLine(line);
}
BENCHMARK(BM_ScrollerRenderLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
