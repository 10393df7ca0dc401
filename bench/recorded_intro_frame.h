// A real intro frame for the device benchmarks: the draws the intro's own
// effects make for it, recorded on an offline device (frame_recorder.h),
// and the picture they make there.
#pragma once

#include <cstdint>
#include <vector>

#include "frame_recorder.h"

struct RecordedIntroFrame {
  FrameRecording recording;
  std::vector<std::uint32_t> picture;  // 640 x 480 words 0xXXRRGGBB
};

// Starts the effects as the entry routine does, runs them on the virtual
// clock (60 frames per second, the frames before undrawn) and records the
// first frame from `seconds` on that leaves the textures it binds as it
// found them. Call it before anything else draws random numbers: the
// stars come from the random source's first ones, as in the intro.
RecordedIntroFrame RecordIntroFrame(double seconds);
