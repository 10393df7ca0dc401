// The soundtrack as a WAV file (16-bit PCM, stereo), written as the music
// is rendered. The header goes first with lengths of zero and is rewritten
// with the lengths of what was written when the file is finished. Throws
// std::runtime_error when it cannot write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class WavWriter {
 public:
  // `descriptor`: an empty file open for writing, which stays the caller's;
  // `path` names it in messages.
  WavWriter(int descriptor, std::string path, int sampleRate);

  // `samples`: interleaved left and right, `sampleRate` pairs a second.
  void Write(const std::int16_t* samples, std::size_t count);
  // Puts the lengths of the samples written into the header.
  void Finish();

 private:
  void WriteAt(const void* bytes, std::size_t size, off_t offset);

  int descriptor_;
  std::string path_;
  int sampleRate_;
  std::uint64_t dataBytes_ = 0;
};
