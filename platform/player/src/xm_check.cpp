#include "xm_check.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace player {

namespace {

// Little-endian fields, read in order; any read that comes up short marks
// the whole walk as failed.
class Walk {
 public:
  explicit Walk(const OpenFile& file) : file_(file) { file_.seek(file_.handle, 0, 0); }

  bool Read(void* bytes, int count) {
    ok_ = ok_ && file_.read(bytes, count, file_.handle) == count;
    return ok_;
  }
  std::uint32_t Field(int bytes) {
    unsigned char raw[4] = {};
    if (!Read(raw, bytes)) return 0;
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | raw[i];
    return value;
  }
  // Moves to `offset` from the start: false when that lies past the end,
  // found by reading the byte before it (sources clamp seeks to their end,
  // and the kit asks them for no seek from the end).
  bool MoveTo(std::int64_t offset) {
    ok_ = ok_ && offset >= 0 && offset <= INT_MAX;
    if (!ok_ || offset == 0) {
      if (ok_) file_.seek(file_.handle, 0, 0);
      return ok_;
    }
    file_.seek(file_.handle, static_cast<int>(offset - 1), 0);
    unsigned char last;
    return Read(&last, 1);
  }
  std::int64_t Position() const { return file_.tell(file_.handle); }
  bool Ok() const { return ok_; }

 private:
  const OpenFile& file_;
  bool ok_ = true;
};

constexpr char kSignature[] = "Extended Module: ";
constexpr int kSignatureSize = sizeof kSignature - 1;
constexpr int kHeaderSizeAt = 60;  // the header size counts from here
constexpr int kFixedHeaderSize = 20;
constexpr int kOrderTableSize = 256;

bool InRange(std::uint32_t value, std::uint32_t low, std::uint32_t high) { return value >= low && value <= high; }

bool HeaderAndPatternsFit(Walk& walk, std::uint32_t* instruments) {
  char signature[kSignatureSize];
  if (!walk.Read(signature, kSignatureSize) || std::memcmp(signature, kSignature, kSignatureSize) != 0) return false;
  walk.MoveTo(37);
  if (walk.Field(1) != 0x1A) return false;
  walk.MoveTo(58);
  if (walk.Field(2) != 0x0104) return false;
  const std::uint32_t headerSize = walk.Field(4);
  const std::uint32_t length = walk.Field(2);
  walk.Field(2);  // restart position: libxmp keeps it within the song
  const std::uint32_t channels = walk.Field(2);
  const std::uint32_t patterns = walk.Field(2);
  *instruments = walk.Field(2);
  walk.Field(2);  // flags
  const std::uint32_t tempo = walk.Field(2);
  const std::uint32_t bpm = walk.Field(2);
  if (!walk.Ok() || !InRange(headerSize, kFixedHeaderSize + length, kFixedHeaderSize + kOrderTableSize) ||
      !InRange(length, 1, kOrderTableSize) || !InRange(channels, 1, 64) || !InRange(patterns, 1, 256) ||
      *instruments > 128 || !InRange(tempo, 1, 31) || !InRange(bpm, 32, 255))
    return false;
  for (std::uint32_t order = 0; order < length; ++order)
    if (walk.Field(1) >= patterns) return false;

  std::int64_t at = kHeaderSizeAt + std::int64_t{headerSize};
  for (std::uint32_t pattern = 0; pattern < patterns; ++pattern) {
    if (!walk.MoveTo(at)) return false;
    const std::uint32_t patternHeaderSize = walk.Field(4);
    const std::uint32_t packing = walk.Field(1);
    const std::uint32_t rows = walk.Field(2);
    const std::uint32_t packedSize = walk.Field(2);
    if (!walk.Ok() || patternHeaderSize < 9 || packing != 0 || !InRange(rows, 1, 256)) return false;
    at += std::int64_t{patternHeaderSize} + packedSize;
  }
  return walk.MoveTo(at);
}

// FT2's instrument header: its size, name, type, sample count; with
// samples, the sample header size and the rest up to 263 bytes.
bool InstrumentsFit(Walk& walk, std::uint32_t instruments) {
  std::int64_t at = walk.Position();
  for (std::uint32_t instrument = 0; instrument < instruments; ++instrument) {
    if (!walk.MoveTo(at)) return false;
    const std::uint32_t headerSize = walk.Field(4);
    walk.MoveTo(at + 27);
    const std::uint32_t samples = walk.Field(2);
    if (!walk.Ok() || samples > 16 || headerSize < (samples ? 263u : 29u)) return false;
    const std::uint32_t sampleHeaderSize = samples ? walk.Field(4) : 0;
    if (samples && sampleHeaderSize < 40) return false;
    at += headerSize;
    std::int64_t sampleBytes = 0;
    for (std::uint32_t sample = 0; sample < samples; ++sample) {
      if (!walk.MoveTo(at)) return false;
      sampleBytes += walk.Field(4);
      at += sampleHeaderSize;
    }
    at += sampleBytes;
  }
  return walk.MoveTo(at);
}

}  // namespace

bool IsWholeXmSong(const OpenFile& file) {
  Walk walk(file);
  std::uint32_t instruments = 0;
  const bool whole = HeaderAndPatternsFit(walk, &instruments) && InstrumentsFit(walk, instruments);
  file.seek(file.handle, 0, 0);
  return whole;
}

}  // namespace player
