// The soundtrack as a WAV file (16-bit PCM, stereo), written in order as
// the music is rendered, so it can go to a pipe. The header goes first
// with the length announced; a file that ends up another length gets its
// header rewritten, which only a file that can seek takes. Throws
// std::runtime_error when it cannot write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class WavWriter {
 public:
  // `descriptor`: open for writing, with nothing after where it stands;
  // it stays the caller's. `name` names it in messages. `dataBytes`: the
  // length of the samples to come, as far as it is known.
  WavWriter(int descriptor, std::string name, int sampleRate, std::uint64_t dataBytes);

  // `samples`: interleaved left and right, `sampleRate` pairs a second.
  void Write(const std::int16_t* samples, std::size_t count);
  // Rewrites the header if what was written is not what it announced.
  void Finish();

 private:
  [[noreturn]] void Fail(int error) const;

  int descriptor_;
  std::string name_;
  int sampleRate_;
  std::uint64_t announcedBytes_;
  std::uint64_t dataBytes_ = 0;
};
