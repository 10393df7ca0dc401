// Where a capture goes: PNG frames, a WAV file or an MP4 video. Made
// before the intro starts (bad paths fail then), fed each frame to write,
// and finished with the soundtrack once the intro has ended. Every call
// throws std::runtime_error with a message for the user when it fails.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "capture_options.h"

// The rate the intro opens its music output at.
constexpr int kMusicRate = 44100;

class CaptureOutput {
 public:
  virtual ~CaptureOutput() = default;
  // `frameIndex`: the frame showing frameIndex / fps seconds.
  virtual void WriteFrame(const std::uint32_t* pixels, int frameIndex) = 0;
  // `music`: interleaved 16-bit stereo at kMusicRate; for a WAV exactly
  // --seconds long, for a video all that was rendered with its frames.
  virtual void Finish(const std::vector<std::int16_t>& music) = 0;
};

std::unique_ptr<CaptureOutput> CreateCaptureOutput(const CaptureOptions& options);
