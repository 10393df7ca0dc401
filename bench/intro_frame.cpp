// A whole intro frame as the main loop composes it: the galaxy, the logo
// with its credits and the scroller on the offline device, the virtual clock
// moving 1/60 s per frame, so the picture changes as it does on screen
// (new scroll lines are rendered as they come in).
#include <benchmark/benchmark.h>

#include <d3d8_offline.h>

#include <string>

#include "frame_clock.h"
#include "intro.h"
#include "offline_intro.h"

namespace {

// Arg: raster threads. A second start draws the stars from later random
// numbers (the source is never reseeded): another galaxy of the same shape.
void IntroFrames(benchmark::State& state) {
  offline::SetRasterThreads(static_cast<int>(state.range(0)));
  if (const char* failure = StartOfflineIntro(WithMusic::No)) {
    state.SkipWithError(failure);
    StopOfflineIntro();
    return;
  }
  for (auto _ : state) {
    FrameClock::Tick();
    ComposeFrame();
  }
  StopOfflineIntro();
}

}  // namespace

// BM_IntroFrame/<instruction set>/threads:<n>, the best instruction set
// first. One instruction set: --benchmark_filter=AVX2
int main(int argc, char** argv) {
  for (const std::string& target : offline::SimdTargets()) {
    benchmark::RegisterBenchmark(("BM_IntroFrame/" + target).c_str(),
                                 [target](benchmark::State& state) {
                                   offline::UseSimdTarget(target);
                                   IntroFrames(state);
                                 })
        ->ArgName("threads")
        ->Arg(2)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
