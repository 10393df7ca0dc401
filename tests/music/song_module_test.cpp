// The embedded soundtrack has the shape the intro was made for, read by a
// small XM reader of our own (so the check does not trust the player).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets.h"

namespace {

// Little-endian fields at offsets, refusing to read outside the module.
class Bytes {
 public:
  Bytes(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  std::uint32_t U8(std::size_t at) const {
    Check(at, 1);
    return data_[at];
  }
  std::uint32_t U16(std::size_t at) const { return U8(at) | U8(at + 1) << 8; }
  std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }
  std::string Text(std::size_t at, std::size_t length) const {
    Check(at, length);
    return std::string(reinterpret_cast<const char*>(data_ + at), length);
  }
  std::size_t Size() const { return size_; }

 private:
  void Check(std::size_t at, std::size_t length) const {
    if (at + length > size_) throw std::out_of_range("read past the end of the module");
  }
  const unsigned char* data_;
  std::size_t size_;
};

struct XmShape {
  std::string signature;
  std::uint32_t marker, version, headerSize, songLength, restart, channels, patterns, instruments, flags, tempo,
      bpm;
  std::vector<std::uint32_t> orders;
  std::vector<std::uint32_t> patternRows;
  int instrumentsWithOneSample = 0;
  int emptySamples = 0;
  int instrumentsWithoutSample = 0;
  int sixteenBitSamples = 0;
  std::size_t end = 0;  // where the last instrument's data ends
};

XmShape ReadShape(const Bytes& xm) {
  XmShape shape;
  shape.signature = xm.Text(0, 17);
  shape.marker = xm.U8(37);
  shape.version = xm.U16(58);
  shape.headerSize = xm.U32(60);
  shape.songLength = xm.U16(64);
  shape.restart = xm.U16(66);
  shape.channels = xm.U16(68);
  shape.patterns = xm.U16(70);
  shape.instruments = xm.U16(72);
  shape.flags = xm.U16(74);
  shape.tempo = xm.U16(76);
  shape.bpm = xm.U16(78);
  for (std::uint32_t i = 0; i < shape.songLength; ++i) shape.orders.push_back(xm.U8(80 + i));

  std::size_t at = 60 + shape.headerSize;
  for (std::uint32_t p = 0; p < shape.patterns; ++p) {
    shape.patternRows.push_back(xm.U16(at + 5));
    at += xm.U32(at) + xm.U16(at + 7);
  }
  for (std::uint32_t i = 0; i < shape.instruments; ++i) {
    const std::uint32_t samples = xm.U16(at + 27);
    const std::size_t sampleHeaders = at + xm.U32(at);
    if (samples == 0) {
      ++shape.instrumentsWithoutSample;
      at = sampleHeaders;
      continue;
    }
    shape.instrumentsWithOneSample += samples == 1;
    std::size_t data = sampleHeaders + samples * xm.U32(at + 29);
    for (std::uint32_t s = 0; s < samples; ++s) {
      const std::size_t header = sampleHeaders + s * xm.U32(at + 29);
      const std::uint32_t length = xm.U32(header);
      shape.emptySamples += length == 0;
      shape.sixteenBitSamples += (xm.U8(header + 14) & 0x10) != 0;
      data += length;
    }
    at = data;
  }
  shape.end = at;
  return shape;
}

TEST(SongModule, HasTheShapeOfTheIntrosSoundtrack) {
  const XmShape shape = ReadShape(Bytes(SongModule, SongModuleSize));
  EXPECT_EQ(shape.signature, "Extended Module: ");
  EXPECT_EQ(shape.marker, 0x1Au);
  EXPECT_EQ(shape.version, 0x0104u);
  EXPECT_EQ(shape.headerSize, 276u);
  EXPECT_EQ(shape.songLength, 14u);
  EXPECT_EQ(shape.restart, 1u);
  EXPECT_EQ(shape.channels, 6u);
  EXPECT_EQ(shape.patterns, 14u);
  EXPECT_EQ(shape.instruments, 24u);
  EXPECT_EQ(shape.flags & 1, 1u) << "linear frequency table";
  EXPECT_EQ(shape.tempo, 6u);
  EXPECT_EQ(shape.bpm, 125u);

  const std::vector<std::uint32_t> inOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  EXPECT_EQ(shape.orders, inOrder);
  const std::vector<std::uint32_t> rows = {64, 64, 64, 64, 64, 64, 64, 64, 128, 128, 128, 128, 128, 64};
  EXPECT_EQ(shape.patternRows, rows);

  EXPECT_EQ(shape.instrumentsWithOneSample, 17);
  EXPECT_EQ(shape.emptySamples, 3);
  EXPECT_EQ(shape.instrumentsWithoutSample, 7);
  EXPECT_EQ(shape.sixteenBitSamples, 0);
}

TEST(SongModule, IsAboutThirtyTwoKilobytesWithNothingAfterTheLastInstrument) {
  const XmShape shape = ReadShape(Bytes(SongModule, SongModuleSize));
  EXPECT_EQ(shape.end, SongModuleSize);
  EXPECT_GT(SongModuleSize, 30u * 1024);
  EXPECT_LT(SongModuleSize, 34u * 1024);
}

}  // namespace
