// The software device on a frame shaped like the intro's: clear, 768
// additive star sprites, band, credit line and logo, 240 depth-masked
// backdrop tiles, 18 scroll lines, present to the offline frame sink.
// Run: build/bench/d3d8_frame --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <d3d8.h>
#include <d3d8_offline.h>
#include <platform/backend.h>

#include "d3d8_intro_like_frame.h"

namespace {

void DrawFrames(benchmark::State& state, int threads, offline::Rasteriser rasteriser) {
  platform::SelectBackend(platform::Backend::Offline);
  offline::SetRasterThreads(threads);
  offline::UseRasteriser(rasteriser);
  IDirect3D8* direct3d = Direct3DCreate8(D3D_SDK_VERSION);
  D3DPRESENT_PARAMETERS p{};
  p.BackBufferWidth = 640;
  p.BackBufferHeight = 480;
  p.BackBufferFormat = D3DFMT_X8R8G8B8;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.EnableAutoDepthStencil = TRUE;
  p.AutoDepthStencilFormat = D3DFMT_D24S8;
  IDirect3DDevice8* device = nullptr;
  if (direct3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device) != D3D_OK) {
    state.SkipWithError("no device");
    direct3d->Release();
    return;
  }
  {
    d3d8_test::IntroLikeFrame scene(device);
    int frame = 0;
    for (auto _ : state) {
      scene.Draw(frame++);
      device->Present(nullptr, nullptr, nullptr, nullptr);
    }
  }
  device->Release();
  direct3d->Release();
}

void IntroLikeFrame(benchmark::State& state) {
  DrawFrames(state, static_cast<int>(state.range(0)), offline::Rasteriser::Fast);
}
void IntroLikeFramePortable(benchmark::State& state) { DrawFrames(state, 1, offline::Rasteriser::Portable); }
void IntroLikeFrameReference(benchmark::State& state) { DrawFrames(state, 1, offline::Rasteriser::Reference); }

}  // namespace

BENCHMARK(IntroLikeFrame)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(IntroLikeFramePortable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(IntroLikeFrameReference)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
