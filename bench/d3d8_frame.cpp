// The software device alone on a real intro frame: the draws the intro
// made at 8.5 s (the galaxy's 768 additive sprites in three vertex
// batches, the band, the credit and the logo, 240 depth-masked backdrop
// tiles and the scroll lines), recorded once and replayed from clear to
// present on the reference rasteriser and on the fast one, for each
// instruction set this processor has (the best first). The effects' own
// work is not timed; the intro_frame benchmark times it with them.
// Run: build/bench/d3d8_frame --benchmark_repetitions=5
// One instruction set: build/bench/d3d8_frame --benchmark_filter=AVX2
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include <d3d8.h>
#include <d3d8_offline.h>
#include <platform/backend.h>

#include "recorded_intro_frame.h"

namespace {

const RecordedIntroFrame& IntroFrame() {
  static const RecordedIntroFrame frame = RecordIntroFrame(8.5);
  return frame;
}

void DrawFrames(benchmark::State& state, int threads, offline::Rasteriser rasteriser) {
  const RecordedIntroFrame& intro = IntroFrame();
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
    FrameReplay replay(intro.recording, device);
    // A replay that misses anything the frame depends on shows here.
    replay.Draw();
    if (std::memcmp(offline::LastPresentedFrame().pixels, intro.picture.data(), intro.picture.size() * 4) != 0) {
      state.SkipWithError("the replay does not draw the intro's picture");
    } else {
      for (auto _ : state) replay.Draw();
    }
  }
  device->Release();
  direct3d->Release();
}

void IntroFrameDrawsReference(benchmark::State& state) { DrawFrames(state, 1, offline::Rasteriser::Reference); }

}  // namespace

BENCHMARK(IntroFrameDrawsReference)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  for (const std::string& target : offline::SimdTargets()) {
    benchmark::RegisterBenchmark(("IntroFrameDraws/" + target).c_str(),
                                 [target](benchmark::State& state) {
                                   offline::UseSimdTarget(target);
                                   DrawFrames(state, static_cast<int>(state.range(0)), offline::Rasteriser::Fast);
                                 })
        ->ArgName("threads")
        ->Arg(1)
        ->Arg(2)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
