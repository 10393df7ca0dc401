// The performance counter: the monotonic clock in nanoseconds (live), or a
// virtual counter that moves one frame period at every Present (offline), so
// frame N of a capture is the same picture on every run.
#include <chrono>

#include "offline_backend.h"
#include "offline_clock.h"
#include "win32_offline.h"

namespace {

LONGLONG virtualFrequency = 10'000'000;
LONGLONG virtualStart = 0;
LONGLONG virtualCount = 0;
int framesPerSecond = 60;
int framesPresented = 0;

}  // namespace

namespace platform::win32 {
void AdvanceOfflineClock() {
  ++framesPresented;
  virtualCount = virtualStart + framesPresented * virtualFrequency / framesPerSecond;
}
}  // namespace platform::win32

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  frequency->QuadPart = platform::internal::Offline() ? virtualFrequency : 1'000'000'000;
  return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (platform::internal::Offline()) {
    count->QuadPart = virtualCount;
  } else {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    count->QuadPart = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  }
  return TRUE;
}

namespace offline {

void SetPerformanceFrequency(LONGLONG countsPerSecond) { virtualFrequency = countsPerSecond; }

void SetPerformanceCounter(LONGLONG count) {
  virtualCount = count;
  virtualStart = count - framesPresented * virtualFrequency / framesPerSecond;
}

void SetFrameRate(int rate) {
  framesPerSecond = rate;
  virtualStart = virtualCount - framesPresented * virtualFrequency / framesPerSecond;
}

int FramesPresented() { return framesPresented; }

}  // namespace offline
