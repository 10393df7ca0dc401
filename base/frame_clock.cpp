#include "frame_clock.h"

#include <windows.h>

std::int64_t FrameClock::frequency = 0;
std::int64_t FrameClock::baseCount = 0;
float FrameClock::stepSeconds = 0.0f;

void FrameClock::Start() {
  LARGE_INTEGER value;
  QueryPerformanceFrequency(&value);
  frequency = value.QuadPart;
  QueryPerformanceCounter(&value);
  baseCount = value.QuadPart;
}

void FrameClock::Tick() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  const std::uint64_t elapsed = static_cast<std::uint64_t>(now.QuadPart) - static_cast<std::uint64_t>(baseCount);
  const std::uint64_t f = static_cast<std::uint32_t>(frequency);

  // elapsed × 65536 ÷ f in 16.16 seconds, truncated. An interval of 65536 s
  // or more does not fit 32 bits of units; it is clamped to the largest step
  // rather than wrapped into a small one.
  const std::uint64_t quotient = (elapsed << 16) / f;
  const std::uint32_t units = quotient > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(quotient);

  // Advance the base only by the whole counts the step accounts for; the
  // rest stays in the next frame's elapsed time.
  baseCount = static_cast<std::int64_t>(static_cast<std::uint64_t>(baseCount) + ((units * f) >> 16));
  stepSeconds = static_cast<float>(units) / 65536.0f;
}

float FrameClock::Step() { return stepSeconds; }
