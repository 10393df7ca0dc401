// The frame clock: the program's only measure of time.
//
// Tick reads the performance counter once per frame and turns the counts
// since the last step into a step of whole 1/65536 s units (16.16 fixed
// point), handed to the effects as a float by Step. The base advances only
// by the counts the truncated step accounts for, so the remainder is carried
// into the next frame instead of being lost. All measuring is integer
// arithmetic; the frequency is used as an unsigned 32-bit number.
#pragma once

#include <cstdint>

class FrameClock {
 public:
  // Reads the frequency, then the counter as the first base. Once, right
  // before the main loop.
  static void Start();
  // Measures one step; once per frame, right before the frame is composed.
  static void Tick();
  // The last step in seconds (0 before the first tick); constant within a
  // frame.
  static float Step();

 private:
  static std::int64_t frequency;
  static std::int64_t baseCount;
  static float stepSeconds;
};
