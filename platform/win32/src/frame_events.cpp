#include "frame_events.h"

#include <vector>

#include "performance_clock.h"

namespace platform::internal {

namespace {
std::vector<FrameListener>& Listeners() {
  static std::vector<FrameListener> listeners;
  return listeners;
}
}  // namespace

// The clock moves first, so listeners see the time of the frame just shown.
void NotifyFramePresented() {
  win32::AdvanceVirtualClock();
  for (FrameListener listener : Listeners()) listener();
}

void AddFrameListener(FrameListener listener) { Listeners().push_back(listener); }

}  // namespace platform::internal
