// The time of one frame that draws only the scroller on the offline device
// (clear, the scroller's Render in a scene, present), and of rendering one
// line into its band, which Render does whenever a line comes in.
#include <benchmark/benchmark.h>

#include "effect_alone.h"
#include "inherited_states.h"
#include "scroller_effect.h"

namespace {

// The device and the scroller are made once per process, with the states
// the galaxy and the logo leave for the scroller in the intro.
ScrollerEffect* ScrollerOnOfflineDevice() {
  static ScrollerEffect* scroller = StartEffectAlone<ScrollerEffect>(SetStatesLeftForScroller);
  return scroller;
}

// The offline clock steps one frame period (1/60 s) per frame, so a line
// comes in, and is rendered, about every 96 frames.
void BM_ScrollerFrame(benchmark::State& state) {
  ScrollerEffect* scroller = ScrollerOnOfflineDevice();
  for (auto _ : state) DrawEffectFrame(scroller);
}
BENCHMARK(BM_ScrollerFrame)->Unit(benchmark::kMillisecond);

void BM_ScrollerRenderLine(benchmark::State& state) {
  ScrollerEffect* scroller = ScrollerOnOfflineDevice();
  // A wrapped paragraph line, as wide as lines get.
  ScrollLine* line = scroller->firstLine;
  for (ScrollLine* candidate = line->next; candidate != scroller->firstLine; candidate = candidate->next)
    if (candidate->width > line->width) line = candidate;
  for (auto _ : state) scroller->RenderLine(line);
}
BENCHMARK(BM_ScrollerRenderLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
