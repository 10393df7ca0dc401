// Which of Highway's targets the fast rasteriser draws with.
#include "simd_targets.h"

#include <hwy/targets.h>

#include <d3d8_offline.h>

namespace platform::d3d8 {
namespace {

// Every ARM64 processor has Advanced SIMD, but Highway 1.0 counts its NEON
// target as present only with the AES extension as well, which the
// Raspberry Pi 3 and 4 lack: they would draw without vectors, and Highway
// would print a warning on every start. The kernels use no AES, so there
// NEON is stated rather than detected. Elsewhere Highway detects.
void UseProcessorTargets() {
#if HWY_ARCH_ARM_A64
  hwy::SetSupportedTargetsForTest(HWY_NEON | HWY_SCALAR);
#else
  hwy::SetSupportedTargetsForTest(0);
#endif
}

}  // namespace

void KnowProcessorTargets() {
  static const bool known = (UseProcessorTargets(), true);
  (void)known;
}

}  // namespace platform::d3d8

namespace offline {

std::vector<std::string> SimdTargets() {
  platform::d3d8::KnowProcessorTargets();
  std::vector<std::string> names;
  for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) names.emplace_back(hwy::TargetName(target));
  return names;
}

void UseSimdTarget(const std::string& name) {
  // From all of them, not from the one an earlier call left.
  platform::d3d8::KnowProcessorTargets();
  platform::d3d8::UseProcessorTargets();
  for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
    if (name == hwy::TargetName(target)) {
      hwy::SetSupportedTargetsForTest(target);
      return;
    }
  }
}

}  // namespace offline
