// Where a capture goes: PNG frames, a WAV file or an MP4 video. Made
// before the intro starts (bad paths fail then), fed each frame to write
// and the music as it is rendered, and finished once the intro has ended.
// A WAV or MP4 file appears under its name only when finished (unless it
// goes where it is written in place: output_file.h); destroyed before, an
// output removes what it began. Every call throws
// std::runtime_error with a message for the user when it fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "capture_options.h"

// The rate the intro opens its music output at.
constexpr int kMusicRate = 44100;

// The samples in `seconds` of soundtrack, in whole stereo pairs: what a
// WAV holds.
std::size_t SoundtrackSamples(double seconds);

class CaptureOutput {
 public:
  virtual ~CaptureOutput() = default;
  // `frameIndex`: the frame showing frameIndex / fps seconds.
  virtual void WriteFrame(const std::uint32_t* pixels, int frameIndex) = 0;
  // The next `count` samples of the soundtrack: interleaved 16-bit stereo
  // at kMusicRate. Frames take none.
  virtual void WriteMusic(const std::int16_t* samples, std::size_t count) = 0;
  virtual void Finish() = 0;
};

std::unique_ptr<CaptureOutput> CreateCaptureOutput(const CaptureOptions& options);
