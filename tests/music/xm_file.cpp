/*
 * Reads an XM module from a byte buffer into a Module: first the header fields at fixed offsets
 * and the order table, then each pattern unpacked into cells, then each instrument with its
 * samples decoded from stored differences. Every read goes through Bytes, which checks bounds and
 * throws std::out_of_range, so truncated data stops the parse. After the header, each pattern's
 * and each instrument's sizes tell where the next block begins, so blocks are read strictly in
 * file order.
 */
#include "xm_file.h"

#include <cmath>
#include <stdexcept>

namespace xm {

namespace {

class Bytes {
 public:
  Bytes(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  std::uint32_t U8(std::size_t at) const {
    Check(at, 1);
    return data_[at];
  }
  // Little-endian, low byte first: bytes 0x04 then 0x01 give 0x0104.
  std::uint32_t U16(std::size_t at) const { return U8(at) | U8(at + 1) << 8; }
  std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }
  std::string Text(std::size_t at, std::size_t length) const {
    Check(at, length);
    std::string text(reinterpret_cast<const char*>(data_ + at), length);
    return text;
  }

 private:
  void Check(std::size_t at, std::size_t length) const {
    if (at + length > size_) throw std::out_of_range("read past the end of the module");
  }
  const unsigned char* data_;
  std::size_t size_;
};

// Cuts at the first NUL; a field that fills its whole width is kept entire.
std::string Trimmed(std::string text) {
  const std::size_t end = text.find('\0');
  return end == std::string::npos ? text : text.substr(0, end);
}

// Packed cells: a byte with bit 7 set says which of the five fields follow;
// otherwise the byte is the note and all five follow.
Pattern ReadPattern(const Bytes& xm, std::size_t at, int rows, int channels, std::size_t packedSize) {
  // Cells start zeroed, so any cells left when the packed data runs out stay empty.
  Pattern pattern{rows, channels, std::vector<Cell>(static_cast<std::size_t>(rows * channels))};
  std::size_t p = at;
  for (Cell& cell : pattern.cells) {
    if (p >= at + packedSize) break;  // an empty pattern has no data at all
    int* fields[5] = {&cell.note, &cell.instrument, &cell.volume, &cell.effect, &cell.parameter};
    const std::uint32_t first = xm.U8(p);
    // Without bit 7 the mask is 0x1F and p is not advanced, so this same byte is read again as the
    // note. A byte 0x83 gives only the note and instrument.
    const std::uint32_t mask = first & 0x80 ? first : 0x1F;
    if (first & 0x80) ++p;
    for (int i = 0; i < 5; ++i)
      if (mask & (1u << i)) *fields[i] = static_cast<int>(xm.U8(p++));
  }
  return pattern;
}

}  // namespace

// With relativeNote 0 and finetune 0 this is 8363; relativeNote 12 doubles it to 16726.
double Sample::C4Rate() const { return 8363.0 * std::pow(2.0, (relativeNote + finetune / 128.0) / 12.0); }

// Index plus one, so 0 can mean none; with duplicate names, the first one wins.
int Module::InstrumentNamed(const std::string& name) const {
  for (std::size_t i = 0; i < instruments.size(); ++i)
    if (instruments[i].name == name) return static_cast<int>(i + 1);
  return 0;
}

Module Read(const unsigned char* data, std::size_t size) {
  const Bytes xm(data, size);
  Module module;
  module.signature = xm.Text(0, 17);
  module.marker = static_cast<int>(xm.U8(37));
  module.version = static_cast<int>(xm.U16(58));
  module.headerSize = static_cast<int>(xm.U32(60));
  const std::uint32_t songLength = xm.U16(64);
  module.restart = static_cast<int>(xm.U16(66));
  module.channels = static_cast<int>(xm.U16(68));
  const std::uint32_t patterns = xm.U16(70);
  const std::uint32_t instruments = xm.U16(72);
  module.flags = static_cast<int>(xm.U16(74));
  module.tempo = static_cast<int>(xm.U16(76));
  module.bpm = static_cast<int>(xm.U16(78));
  for (std::uint32_t i = 0; i < songLength; ++i) module.orders.push_back(static_cast<int>(xm.U8(80 + i)));

  // The header size counts from offset 60: a size of 276 puts the first pattern at 336, just past
  // the 256-byte order table.
  std::size_t at = 60 + static_cast<std::size_t>(module.headerSize);
  for (std::uint32_t p = 0; p < patterns; ++p) {
    // A pattern block holds its header length at offset 0, its rows at 5 and its packed size at 7;
    // cell data starts after the header.
    const std::size_t packed = xm.U16(at + 7);
    module.patterns.push_back(ReadPattern(xm, at + xm.U32(at), static_cast<int>(xm.U16(at + 5)), module.channels, packed));
    at += xm.U32(at) + packed;
  }
  for (std::uint32_t i = 0; i < instruments; ++i) {
    Instrument instrument;
    instrument.headerSize = xm.U32(at);
    instrument.name = Trimmed(xm.Text(at + 4, 22));
    const std::uint32_t count = xm.U16(at + 27);
    // An instrument without samples ends where its header ends.
    const std::size_t sampleHeaders = at + instrument.headerSize;
    if (count == 0) {
      module.instruments.push_back(instrument);
      at = sampleHeaders;
      continue;
    }
    const std::uint32_t sampleHeaderSize = xm.U32(at + 29);
    // Sample data follows all the sample headers, with each sample's bytes in turn.
    std::size_t sampleData = sampleHeaders + count * sampleHeaderSize;
    for (std::uint32_t s = 0; s < count; ++s) {
      const std::size_t header = sampleHeaders + s * sampleHeaderSize;
      Sample sample;
      const std::uint32_t bytes = xm.U32(header);
      const std::uint32_t type = xm.U8(header + 14);
      sample.sixteenBit = (type & 0x10) != 0;
      const std::size_t width = sample.sixteenBit ? 2 : 1;
      // Loop positions are stored in bytes and kept in samples.
      sample.loopStart = xm.U32(header + 4) / width;
      sample.loopLength = xm.U32(header + 8) / width;
      sample.loopType = static_cast<int>(type & 3);
      if (sample.loopType == 0) sample.loopLength = 0;
      sample.volume = static_cast<int>(xm.U8(header + 12));
      sample.finetune = static_cast<std::int8_t>(xm.U8(header + 13));
      sample.panning = static_cast<int>(xm.U8(header + 15));
      sample.relativeNote = static_cast<std::int8_t>(xm.U8(header + 16));
      // Stored as differences from the previous value.
      int value = 0;
      // Each stored value is added to the running one and wrapped to the sample's width. With
      // 8-bit bytes 10 then 246, the values are 10 then 0. 8-bit values are then scaled by 256.
      for (std::size_t k = 0; k < bytes / width; ++k) {
        if (sample.sixteenBit) {
          value = static_cast<std::int16_t>(value + static_cast<int>(xm.U16(sampleData + 2 * k)));
        } else {
          value = static_cast<std::int8_t>(value + static_cast<int>(xm.U8(sampleData + k)));
        }
        sample.data.push_back(static_cast<std::int16_t>(sample.sixteenBit ? value : value * 256));
      }
      sampleData += bytes;
      instrument.samples.push_back(std::move(sample));
    }
    module.instruments.push_back(std::move(instrument));
    at = sampleData;
  }
  // Records the offset just past the last instrument's sample data.
  module.end = at;
  return module;
}

}  // namespace xm
