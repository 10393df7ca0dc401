// Which of Highway's targets the fast rasteriser draws with.
#include <hwy/targets.h>

#include <d3d8_offline.h>

namespace offline {

std::vector<std::string> SimdTargets() {
  std::vector<std::string> names;
  for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) names.emplace_back(hwy::TargetName(target));
  return names;
}

void UseSimdTarget(const std::string& name) {
  for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
    if (name == hwy::TargetName(target)) {
      hwy::SetSupportedTargetsForTest(target);
      return;
    }
  }
  hwy::SetSupportedTargetsForTest(0);
}

}  // namespace offline
