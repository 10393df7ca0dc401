#include "simd_target.h"

#include <atomic>
#include <string>
#include <vector>

#include <hwy/targets.h>

#include <d3d8_offline.h>

namespace platform::d3d8 {
namespace {

// Every ARM64 processor has Advanced SIMD, but Highway 1.0 counts its NEON
// target as present only with the AES extension as well, which the
// Raspberry Pi 3 and 4 lack: they would draw without vectors, and Highway
// would print a warning on every start. No routine uses AES, so there
// NEON is stated rather than detected. Elsewhere Highway detects.
std::int64_t ProcessorTargetBits() {
#if HWY_ARCH_ARM_A64
  return HWY_NEON | HWY_SCALAR;
#else
  return hwy::SupportedTargets();
#endif
}

// The instruction sets compiled in that this processor runs, best (the
// lowest bit) first; found once. Every SIMD source of the device is
// compiled for HWY_TARGETS, its fallback included.
const std::vector<std::int64_t>& ProcessorTargets() {
  static const std::vector<std::int64_t> targets = [] {
    std::vector<std::int64_t> found;
    for (std::uint64_t bits = HWY_TARGETS & ProcessorTargetBits(); bits != 0; bits &= bits - 1) {
      found.push_back(static_cast<std::int64_t>(bits & (~bits + 1)));
    }
    return found;
  }();
  return targets;
}

// Which of ProcessorTargets() is chosen: 0, the best, unless the offline
// backend named another. Read by every thread that draws.
std::atomic<std::size_t> chosen{0};

}  // namespace

std::int64_t ChosenSimdTarget() { return ProcessorTargets()[chosen.load(std::memory_order_relaxed)]; }

}  // namespace platform::d3d8

namespace offline {

std::vector<std::string> SimdTargets() {
  std::vector<std::string> names;
  for (const std::int64_t target : platform::d3d8::ProcessorTargets()) names.emplace_back(hwy::TargetName(target));
  return names;
}

void UseSimdTarget(const std::string& name) {
  const std::vector<std::int64_t>& targets = platform::d3d8::ProcessorTargets();
  std::size_t index = 0;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (name == hwy::TargetName(targets[i])) index = i;
  }
  platform::d3d8::chosen.store(index, std::memory_order_relaxed);
}

}  // namespace offline
