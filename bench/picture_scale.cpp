// The time of scaling one 640 x 480 frame into a full-HD window's
// framebuffer, as the live window does without OpenGL (1440 x 1080 picture
// between bars), and at 1280 x 720. In the live program the framebuffer is
// out of the processor's caches by the next frame (the X server reads it,
// the frame is drawn in between): the cold case takes turns among
// framebuffers larger together than the last-level cache.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "picture_scaler.h"

namespace {

void BM_PictureScale(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const std::size_t framebuffers = static_cast<std::size_t>(state.range(2));
  std::vector<std::uint32_t> frame(640 * 480);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint32_t>(i * 2654435761u) >> 8;
  std::vector<std::vector<std::uint32_t>> windows(framebuffers, std::vector<std::uint32_t>(std::size_t(width) * height));
  const platform::d3d8::PictureScaler scaler(640, 480, width, height);
  std::size_t next = 0;
  for (auto _ : state) {
    std::vector<std::uint32_t>& window = windows[next++ % framebuffers];
    scaler.Scale(frame.data(), window.data(), width * 4);
    benchmark::DoNotOptimize(window.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PictureScale)
    ->ArgNames({"width", "height", "framebuffers"})
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 16})
    ->Args({1280, 720, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
