/*
 * Replays scripted failures: ScriptFailure arms a plan for one call kind and zeroes its counter,
 * and ScriptedFailure counts only armed calls, failing those numbered first to first + count - 1.
 */
#include "scripted_failure.h"

#include "offline_script.h"

namespace platform::d3d8 {

HRESULT ScriptedFailure(offline::Call call) {
  OfflineScript* script = internal::ScriptedFaults();
  if (!script) return D3D_OK;
  FailurePlan& plan = script->failures[static_cast<int>(call)];
  if (plan.first == 0) return D3D_OK;
  const int n = ++plan.callsSinceArming;
  // With nth 2 and count 1, only the second call after arming fails; nth 0 disarms.
  return n >= plan.first && n < plan.first + plan.count ? plan.result : D3D_OK;
}

}  // namespace platform::d3d8

namespace offline {

void ScriptFailure(Call call, int nth, int count, HRESULT result) {
  platform::d3d8::Script().failures[static_cast<int>(call)] = {nth, count, result, 0};
}

}  // namespace offline
