#include "scripted_failure.h"

#include "offline_backend.h"

namespace platform::d3d8 {

namespace {

struct FailurePlan {
  int first = 0;  // 0: nothing armed
  int count = 0;
  HRESULT result = D3D_OK;
  int callsSinceArming = 0;
};

constexpr int kCallKinds = static_cast<int>(offline::Call::TextureGetSurfaceLevel) + 1;

FailurePlan plans[kCallKinds];

}  // namespace

HRESULT ScriptedFailure(offline::Call call) {
  if (!internal::Offline()) return D3D_OK;
  FailurePlan& plan = plans[static_cast<int>(call)];
  if (plan.first == 0) return D3D_OK;
  const int n = ++plan.callsSinceArming;
  return n >= plan.first && n < plan.first + plan.count ? plan.result : D3D_OK;
}

void ForgetScriptedFailures() {
  for (FailurePlan& plan : plans) plan = FailurePlan{};
}

}  // namespace platform::d3d8

namespace offline {

void ScriptFailure(Call call, int nth, int count, HRESULT result) {
  platform::d3d8::plans[static_cast<int>(call)] = {nth, count, result, 0};
}

}  // namespace offline
