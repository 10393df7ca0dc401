// A whole intro frame as the main loop composes it: the galaxy, the logo
// with its credits and the scroller on the offline device, the virtual clock
// moving 1/60 s per frame, so the picture changes as it does on screen
// (new scroll lines are rendered as they come in).
#include <benchmark/benchmark.h>

#include <d3d8_offline.h>

#include "offline_effects.h"

namespace {

// Arg: raster threads. A second start draws the stars from later random
// numbers (the source is never reseeded): another galaxy of the same shape.
void BM_IntroFrame(benchmark::State& state) {
  offline::SetRasterThreads(static_cast<int>(state.range(0)));
  StartOfflineIntro();
  for (auto _ : state) {
    FrameClock::Tick();
    ComposeFrame();
  }
  StopOfflineIntro();
}

}  // namespace

BENCHMARK(BM_IntroFrame)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
