/*
 * Writes a whole stereo 16-bit PCM soundtrack to a WAV file in one call. It builds the 44-byte
 * RIFF header in memory, one little-endian field at a time, then writes the header and the raw
 * samples with stdio. It throws std::runtime_error with the system's error text when opening,
 * writing or closing fails.
 */
#include "wav_file.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

// The samples go out as they lie in memory: WAV is little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {

// Emits the low `bytes` bytes of value, lowest first; e.g. 16 with bytes 2 gives 0x10 then 0x00.
void PutLittleEndian(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void PutTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

void WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate) {
  constexpr int kChannels = 2;
  constexpr int kBytesPerSample = 2;
  // Each interleaved left or right value is two bytes; e.g. 1000 values give 2000 data bytes.
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);

  std::vector<unsigned char> header;
  PutTag(header, "RIFF");
  // The RIFF size counts what follows this field: the 36 header bytes from "WAVE" through the data
  // length, plus the data.
  PutLittleEndian(header, 36 + dataBytes, 4);
  PutTag(header, "WAVE");
  PutTag(header, "fmt ");
  PutLittleEndian(header, 16, 4);  // size of the PCM format block
  PutLittleEndian(header, 1, 2);   // PCM
  PutLittleEndian(header, kChannels, 2);
  PutLittleEndian(header, sampleRate, 4);
  // E.g. 44100 Hz gives 44100 * 2 * 2 = 176400 bytes a second.
  PutLittleEndian(header, sampleRate * kChannels * kBytesPerSample, 4);  // bytes a second
  PutLittleEndian(header, kChannels * kBytesPerSample, 2);               // bytes a sample frame
  PutLittleEndian(header, 8 * kBytesPerSample, 2);
  PutTag(header, "data");
  PutLittleEndian(header, dataBytes, 4);

  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
  const bool written = std::fwrite(header.data(), 1, header.size(), file) == header.size() &&
                       std::fwrite(samples.data(), kBytesPerSample, samples.size(), file) == samples.size();
  // Saved before fclose, which may change errno, so a failed write reports its own cause.
  const int writeErrno = errno;
  // fclose runs even after a failed write, so the file is closed either way.
  if (std::fclose(file) != 0 || !written)
    throw std::runtime_error("cannot write " + path + ": " + std::strerror(written ? errno : writeErrno));
}
