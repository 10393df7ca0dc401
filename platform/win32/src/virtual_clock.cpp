// The offline backend's performance counter: a virtual counter that moves
// one frame period at every Present, so frame N of a capture is the same
// picture on every run.
#include "performance_clock.h"
#include "win32_offline.h"

namespace {

LONGLONG virtualFrequency = 10'000'000;
LONGLONG virtualStart = 0;
LONGLONG virtualCount = 0;
int framesPerSecond = 60;
int framesPresented = 0;

}  // namespace

namespace platform::win32 {

std::int64_t VirtualClockCount() { return virtualCount; }
std::int64_t VirtualClockFrequency() { return virtualFrequency; }

void AdvanceVirtualClock() {
  ++framesPresented;
  virtualCount = virtualStart + framesPresented * virtualFrequency / framesPerSecond;
}

}  // namespace platform::win32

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
