// Which of the compiled instruction sets the fast rasteriser draws with.
// Highway only detects what the processor has; the choice is ours, so
// nothing but our own setting steers the kernels.
#include "simd_targets.h"

#include <atomic>
#include <cstddef>

#include <hwy/targets.h>

#include <d3d8_offline.h>

namespace platform::d3d8 {
namespace {

// Every ARM64 processor has Advanced SIMD, but Highway 1.0 counts its NEON
// target as present only with the AES extension as well, which the
// Raspberry Pi 3 and 4 lack: they would draw without vectors, and Highway
// would print a warning on every start. The kernels use no AES, so there
// NEON is stated rather than detected. Elsewhere Highway detects.
std::int64_t ProcessorTargetBits() {
#if HWY_ARCH_ARM_A64
  return HWY_NEON | HWY_SCALAR;
#else
  return hwy::SupportedTargets();
#endif
}

// The compiled instruction sets this processor runs, best first; found
// once.
const std::vector<SimdTarget>& ProcessorTargets() {
  static const std::vector<SimdTarget> targets = [] {
    const std::int64_t present = ProcessorTargetBits();
    std::vector<SimdTarget> found;
    for (const SimdTarget& target : CompiledSimdTargets())
      if (target.bit & present) found.push_back(target);
    return found;
  }();
  return targets;
}

// Which of ProcessorTargets() draws: 0, the best, unless the offline
// backend named another. Read by every thread that draws.
std::atomic<std::size_t> drawing{0};

}  // namespace

const SimdTarget& DrawingSimdTarget() { return ProcessorTargets()[drawing.load(std::memory_order_relaxed)]; }

}  // namespace platform::d3d8

namespace offline {

std::vector<std::string> SimdTargets() {
  std::vector<std::string> names;
  for (const platform::d3d8::SimdTarget& target : platform::d3d8::ProcessorTargets())
    names.emplace_back(hwy::TargetName(target.bit));
  return names;
}

void UseSimdTarget(const std::string& name) {
  const std::vector<platform::d3d8::SimdTarget>& targets = platform::d3d8::ProcessorTargets();
  std::size_t chosen = 0;
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (name == hwy::TargetName(targets[i].bit)) chosen = i;
  platform::d3d8::drawing.store(chosen, std::memory_order_relaxed);
}

}  // namespace offline
