// Shared inside the platform layer: the clocks behind the performance
// counter, one of which each backend brings (platform/backend/).
#pragma once

#include <cstdint>

namespace platform::win32 {

// The monotonic clock, in nanoseconds.
std::int64_t MonotonicClockCount();
std::int64_t MonotonicClockFrequency();

// The virtual counter: it moves one frame period at every Present, so frame
// N of a capture is the same picture on every run (win32_offline.h).
std::int64_t VirtualClockCount();
std::int64_t VirtualClockFrequency();
// Counts a presented frame. It counts in every backend (the offline window
// delivers its scripted messages by the count), whether its clock is read
// or not.
void AdvanceVirtualClock();

}  // namespace platform::win32
