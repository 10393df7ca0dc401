/*
 * Writes a WAV soundtrack. The constructor writes a 44-byte header that announces the expected
 * length. Write appends raw samples and counts their bytes. Finish rewrites the header at offset 0
 * with pwrite only when the count differs from the announced length. Every write failure throws
 * through Fail with the output's name.
 */
#include "wav_file.h"

#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "write_all.h"

// The samples go out as they lie in memory: WAV is little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;
constexpr std::size_t kHeaderBytes = 44;
// The RIFF size field counts the data plus 36 header bytes in 32 bits.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFu - 36;

using HeaderBytes = std::array<unsigned char, kHeaderBytes>;

class HeaderWriter {
 public:
  void Put(std::uint32_t value, int bytes) {
    // Stores the low `bytes` bytes of value, least significant first, as WAV fields are
    // little-endian.
    for (int i = 0; i < bytes; ++i) header_[at_++] = static_cast<unsigned char>(value >> (8 * i));
  }
  void Tag(const char* tag) {
    for (int i = 0; i < 4; ++i) header_[at_++] = static_cast<unsigned char>(tag[i]);
  }
  const HeaderBytes& Bytes() const { return header_; }

 private:
  HeaderBytes header_{};
  std::size_t at_ = 0;
};

// The layout is a 12-byte RIFF chunk head, a 24-byte fmt chunk and an 8-byte data chunk head, 44
// bytes in all.
HeaderBytes Header(int sampleRate, std::uint32_t dataBytes) {
  HeaderWriter header;
  header.Tag("RIFF");
  header.Put(36 + dataBytes, 4);
  header.Tag("WAVE");
  header.Tag("fmt ");
  header.Put(16, 4);  // size of the PCM format block
  header.Put(1, 2);   // PCM
  header.Put(kChannels, 2);
  header.Put(sampleRate, 4);
  // For 44100 Hz this is 44100 * 2 * 2 = 176400.
  header.Put(sampleRate * kChannels * kBytesPerSample, 4);  // bytes a second
  header.Put(kChannels * kBytesPerSample, 2);               // bytes a sample frame
  header.Put(8 * kBytesPerSample, 2);
  header.Tag("data");
  header.Put(dataBytes, 4);
  return header.Bytes();
}

}  // namespace

WavWriter::WavWriter(int descriptor, std::string name, int sampleRate, std::uint64_t dataBytes)
    : descriptor_(descriptor), name_(std::move(name)), sampleRate_(sampleRate), announcedBytes_(dataBytes) {
  // Checked before any byte is written, so an announcement that is too long leaves the output
  // untouched.
  if (announcedBytes_ > kMaxDataBytes) throw std::runtime_error("cannot write " + name_ + ": too long for a WAV file");
  const HeaderBytes header = Header(sampleRate_, static_cast<std::uint32_t>(announcedBytes_));
  if (const int error = WriteAll(descriptor_, header.data(), header.size())) Fail(error);
}

void WavWriter::Write(const std::int16_t* samples, std::size_t count) {
  const std::size_t bytes = count * kBytesPerSample;
  // Checked before writing, so a block that would overflow the 32-bit sizes is never written even
  // in part.
  if (dataBytes_ + bytes > kMaxDataBytes) throw std::runtime_error("cannot write " + name_ + ": too long for a WAV file");
  if (const int error = WriteAll(descriptor_, samples, bytes)) Fail(error);
  dataBytes_ += bytes;
}

void WavWriter::Finish() {
  // When the announced length was right, no seek is needed, which lets the output be a pipe.
  if (dataBytes_ == announcedBytes_) return;
  const HeaderBytes header = Header(sampleRate_, static_cast<std::uint32_t>(dataBytes_));
  const ssize_t written = pwrite(descriptor_, header.data(), header.size(), 0);
  // A short pwrite that set no error is reported as ENOSPC, as WriteAll does for a write that
  // takes nothing.
  if (written != static_cast<ssize_t>(header.size())) Fail(written < 0 ? errno : ENOSPC);
}

void WavWriter::Fail(int error) const {
  throw std::runtime_error("cannot write " + name_ + ": " + std::strerror(error));
}
