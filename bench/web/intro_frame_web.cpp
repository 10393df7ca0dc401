// The whole intro frame in WebAssembly under Node, on one thread (a page
// opened from disk gets no shared memory, so no raster threads): the
// median, fastest and mean time of a frame over 20 s of the intro, after
// 2 s to warm up, and the processor time a frame took on average. Run by hand: node build-web/bench/web/intro_frame_web.js
#include <emscripten.h>

#include <d3d8_offline.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "frame_clock.h"
#include "intro.h"
#include "offline_intro.h"

namespace {

constexpr int kWarmUpFrames = 120;
constexpr int kTimedFrames = 1200;

// The process's processor time in milliseconds: on a busy machine the
// wall-clock times include waits for a core, this does not.
EM_JS(double, ProcessorMilliseconds, (), {
  const usage = process.cpuUsage();
  return (usage.user + usage.system) / 1000;
});

}  // namespace

int main() {
  offline::SetRasterThreads(1);
  if (const char* failure = StartOfflineIntro(WithMusic::No)) {
    std::fprintf(stderr, "the intro did not start: %s\n", failure);
    return 1;
  }
  std::string targets;
  for (const std::string& target : offline::SimdTargets()) targets += " " + target;
  std::vector<double> times;
  double processorStart = 0;
  for (int frame = 0; frame < kWarmUpFrames + kTimedFrames; ++frame) {
    if (frame == kWarmUpFrames) processorStart = ProcessorMilliseconds();
    const double start = emscripten_get_now();
    FrameClock::Tick();
    ComposeFrame();
    if (frame >= kWarmUpFrames) times.push_back(emscripten_get_now() - start);
  }
  const double processorMean = (ProcessorMilliseconds() - processorStart) / kTimedFrames;
  StopOfflineIntro();
  const double mean = std::accumulate(times.begin(), times.end(), 0.0) / times.size();
  std::sort(times.begin(), times.end());
  std::printf(
      "intro frame, WebAssembly (%s), 1 thread, %d frames: median %.3f ms, fastest %.3f ms, mean %.3f ms; "
      "processor time %.3f ms a frame\n",
      targets.c_str() + 1, kTimedFrames, times[times.size() / 2], times.front(), mean, processorMean);
}
