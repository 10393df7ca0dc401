// The XM layout, all numbers little-endian:
//   header      "Extended Module: ", name[20], 0x1A, tracker[20], version
//               0x0104, then a block of 276 bytes counted from its own size
//               field: size, song length, restart, channels, patterns,
//               instruments, flags (bit 0: linear table), tempo, BPM, and
//               the 256-entry order table.
//   patterns    header size 9, packing 0, rows, packed size, packed cells.
//   instruments header size, name[22], type, sample count; with a sample
//               the rest of the 263-byte header (keymap, envelopes,
//               vibrato, fadeout), one 40-byte sample header, then the
//               sample's 8-bit data as deltas.
#include "xm_writer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace composer {

namespace {

constexpr int kHeaderBlockSize = 276;
constexpr int kPatternHeaderSize = 9;
constexpr int kInstrumentHeaderSize = 263;
constexpr int kEmptyInstrumentHeaderSize = 29;
constexpr int kSampleHeaderSize = 40;
constexpr int kEnvelopePoints = 12;

class ByteWriter {
 public:
  void U8(int value) { bytes_.push_back(static_cast<std::uint8_t>(value)); }
  void U16(int value) {
    U8(value & 0xFF);
    U8((value >> 8) & 0xFF);
  }
  void U32(std::uint32_t value) {
    U16(static_cast<int>(value & 0xFFFF));
    U16(static_cast<int>(value >> 16));
  }
  // Fixed-width text, padded with zeros; longer text is an authoring error.
  void Text(const std::string& text, std::size_t width) {
    if (text.size() > width) throw std::runtime_error("text too long for its field: " + text);
    for (std::size_t i = 0; i < width; ++i) U8(i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
  }
  void Zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
  void Append(const std::vector<std::uint8_t>& more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }
  std::size_t Size() const { return bytes_.size(); }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// A cell is packed as a mask byte (0x80 | which fields follow) and those
// fields, or as all five bytes when that is no longer.
std::vector<std::uint8_t> PackCells(const XmPattern& pattern) {
  std::vector<std::uint8_t> packed;
  for (const XmCell& cell : pattern.cells) {
    const std::uint8_t fields[5] = {cell.note, cell.instrument, cell.volume, cell.effect, cell.parameter};
    std::uint8_t mask = 0;
    int present = 0;
    for (int i = 0; i < 5; ++i)
      if (fields[i] != 0) {
        mask |= static_cast<std::uint8_t>(1 << i);
        ++present;
      }
    if (present == 5) {
      packed.insert(packed.end(), fields, fields + 5);
      continue;
    }
    packed.push_back(static_cast<std::uint8_t>(0x80 | mask));
    for (int i = 0; i < 5; ++i)
      if (fields[i] != 0) packed.push_back(fields[i]);
  }
  return packed;
}

void WriteHeader(ByteWriter& out, const XmModule& module) {
  out.Text("Extended Module: ", 17);
  out.Text(module.name, 20);
  out.U8(0x1A);
  out.Text(module.tracker, 20);
  out.U16(0x0104);
  out.U32(kHeaderBlockSize);
  out.U16(static_cast<int>(module.orders.size()));
  out.U16(module.restartPosition);
  out.U16(module.channels);
  out.U16(static_cast<int>(module.patterns.size()));
  out.U16(static_cast<int>(module.instruments.size()));
  out.U16(1);  // linear frequency table
  out.U16(module.tempo);
  out.U16(module.bpm);
  for (int i = 0; i < 256; ++i) out.U8(i < static_cast<int>(module.orders.size()) ? module.orders[i] : 0);
}

void WritePattern(ByteWriter& out, const XmPattern& pattern) {
  const std::vector<std::uint8_t> packed = PackCells(pattern);
  if (packed.size() > 0xFFFF) throw std::runtime_error("pattern too large");
  out.U32(kPatternHeaderSize);
  out.U8(0);
  out.U16(pattern.rows);
  out.U16(static_cast<int>(packed.size()));
  out.Append(packed);
}

void WriteEnvelope(ByteWriter& out, const XmEnvelope& envelope) {
  for (int i = 0; i < kEnvelopePoints; ++i) {
    const bool used = i < static_cast<int>(envelope.points.size());
    out.U16(used ? envelope.points[i].tick : 0);
    out.U16(used ? envelope.points[i].value : 0);
  }
}

void WriteInstrument(ByteWriter& out, const XmInstrument& instrument) {
  if (!instrument.sample) {
    out.U32(kEmptyInstrumentHeaderSize);
    out.Text(instrument.name, 22);
    out.U8(0);
    out.U16(0);
    return;
  }
  const XmSample& sample = *instrument.sample;
  const XmEnvelope& envelope = instrument.volumeEnvelope;
  if (envelope.points.size() > kEnvelopePoints) throw std::runtime_error("envelope too long: " + instrument.name);

  const std::size_t start = out.Size();
  out.U32(kInstrumentHeaderSize);
  out.Text(instrument.name, 22);
  out.U8(0);
  out.U16(1);
  out.U32(kSampleHeaderSize);
  out.Zeros(96);  // every key plays sample 0
  WriteEnvelope(out, envelope);
  WriteEnvelope(out, {});  // no panning envelope
  out.U8(static_cast<int>(envelope.points.size()));
  out.U8(0);
  out.U8(std::max(envelope.sustainPoint, 0));
  out.Zeros(2);  // volume loop
  out.Zeros(3);  // panning sustain and loop
  const bool envelopeOn = !envelope.points.empty();
  out.U8((envelopeOn ? 1 : 0) | (envelopeOn && envelope.sustainPoint >= 0 ? 2 : 0));
  out.U8(0);
  out.U8(0);  // vibrato waveform: sine
  out.U8(instrument.vibratoSweep);
  out.U8(instrument.vibratoDepth);
  out.U8(instrument.vibratoRate);
  out.U16(instrument.fadeout);
  out.Zeros(start + kInstrumentHeaderSize - out.Size());  // reserved

  const bool looped = sample.loopLength > 0;
  out.U32(static_cast<std::uint32_t>(sample.data.size()));
  out.U32(static_cast<std::uint32_t>(sample.loopStart));
  out.U32(static_cast<std::uint32_t>(sample.loopLength));
  out.U8(sample.volume);
  out.U8(sample.finetune & 0xFF);
  out.U8(looped ? 1 : 0);  // forward loop, 8-bit
  out.U8(sample.panning);
  out.U8(sample.relativeNote & 0xFF);
  out.U8(0);
  out.Text(instrument.name.substr(0, 22), 22);

  std::int8_t previous = 0;
  for (std::int8_t value : sample.data) {
    out.U8(static_cast<std::uint8_t>(value - previous));
    previous = value;
  }
}

}  // namespace

std::vector<std::uint8_t> WriteXm(const XmModule& module) {
  ByteWriter out;
  WriteHeader(out, module);
  for (const XmPattern& pattern : module.patterns) WritePattern(out, pattern);
  for (const XmInstrument& instrument : module.instruments) WriteInstrument(out, instrument);
  return out.Take();
}

}  // namespace composer
