// The performance counter: the clock of the backend the process picked
// (platform/backend/). Live, that is the monotonic clock in nanoseconds.
#include <windows.h>

#include <chrono>

#include "backend_parts.h"
#include "performance_clock.h"

namespace platform::win32 {

std::int64_t MonotonicClockCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

std::int64_t MonotonicClockFrequency() { return 1'000'000'000; }

}  // namespace platform::win32

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  frequency->QuadPart = platform::internal::SelectedBackend().clockFrequency();
  return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  count->QuadPart = platform::internal::SelectedBackend().clockCount();
  return TRUE;
}
