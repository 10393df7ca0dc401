// The time of one frame that draws only the galaxy on the offline device:
// clear, the galaxy's Render in a scene, present. The clock steps one
// frame period per frame, so the galaxy turns and its sprites spin as in
// the intro.
#include <benchmark/benchmark.h>

#include "effect_alone.h"
#include "galaxy_effect.h"
#include "inherited_states.h"

namespace {

// The device and the galaxy are made once per process, so every run draws
// the intro's own galaxy (the random source is never seeded again).
GalaxyEffect* GalaxyOnOfflineDevice() {
  static GalaxyEffect* galaxy = StartEffectAlone<GalaxyEffect>(SetStatesLeftForGalaxy);
  return galaxy;
}

void BM_GalaxyFrame(benchmark::State& state) {
  GalaxyEffect* galaxy = GalaxyOnOfflineDevice();
  for (auto _ : state) DrawEffectFrame(galaxy);
}
BENCHMARK(BM_GalaxyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
