#include "tiny_modules.h"

#include <cstddef>

namespace {

void Put8(ModuleBytes& bytes, int value) { bytes.push_back(static_cast<unsigned char>(value)); }
void Put16(ModuleBytes& bytes, int value) {
  Put8(bytes, value & 0xFF);
  Put8(bytes, (value >> 8) & 0xFF);
}
void Put32(ModuleBytes& bytes, long value) {
  Put16(bytes, static_cast<int>(value & 0xFFFF));
  Put16(bytes, static_cast<int>((value >> 16) & 0xFFFF));
}
// `text` in a field of `size` bytes, padded with zeros.
void PutText(ModuleBytes& bytes, const std::string& text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) Put8(bytes, i < text.size() ? text[i] : 0);
}
void PutZeros(ModuleBytes& bytes, std::size_t count) { bytes.insert(bytes.end(), count, 0); }

}  // namespace

ModuleBytes TinyXm(int tempo, int bpm, const std::string& tracker) {
  ModuleBytes xm;
  PutText(xm, "Extended Module: ", 17);
  PutText(xm, "tiny", 20);
  Put8(xm, 0x1A);
  PutText(xm, tracker, 20);
  Put16(xm, 0x0104);  // format version
  Put32(xm, 276);     // header size, counted from this field: 20 + the order table
  Put16(xm, 1);       // song length in orders
  Put16(xm, 0);       // restart position
  Put16(xm, 2);       // channels
  Put16(xm, 1);       // patterns
  Put16(xm, 0);       // instruments
  Put16(xm, 1);       // flags: linear frequency table
  Put16(xm, tempo);
  Put16(xm, bpm);
  PutZeros(xm, 256);  // order table: pattern 0
  // Pattern 0: header length, packing type, rows, packed size, then each
  // empty note as one byte 0x80 (packed, nothing follows).
  Put32(xm, 9);
  Put8(xm, 0);
  Put16(xm, 4);
  Put16(xm, 4 * 2);
  for (int note = 0; note < 4 * 2; ++note) Put8(xm, 0x80);
  return xm;
}

ModuleBytes TinyS3m() {
  ModuleBytes s3m;
  PutText(s3m, "tiny", 28);
  Put8(s3m, 0x1A);
  Put8(s3m, 16);  // type: module
  Put16(s3m, 0);
  Put16(s3m, 2);       // orders
  Put16(s3m, 0);       // instruments
  Put16(s3m, 1);       // patterns
  Put16(s3m, 0);       // flags
  Put16(s3m, 0x1320);  // made with Scream Tracker 3.20
  Put16(s3m, 2);       // unsigned samples
  PutText(s3m, "SCRM", 4);
  Put8(s3m, 64);    // global volume
  Put8(s3m, 6);     // initial speed
  Put8(s3m, 125);   // initial tempo
  Put8(s3m, 0xB0);  // master volume, stereo
  PutZeros(s3m, 12);
  for (int channel = 0; channel < 32; ++channel) Put8(s3m, channel < 2 ? channel : 0xFF);
  Put8(s3m, 0);     // order 0: pattern 0
  Put8(s3m, 0xFF);  // end of the song
  // The pattern's position in 16-byte paragraphs, then the pattern: its
  // packed length and 64 rows that each end at once.
  Put16(s3m, 7);
  s3m.resize(7 * 16, 0);
  Put16(s3m, 2 + 64);
  PutZeros(s3m, 64);
  return s3m;
}

namespace {

// DIGI Booster 1.6 with one pattern (unpacked: 64 rows of an empty 4-byte
// event a channel) and no samples.
ModuleBytes DigiBooster(int channels, const std::vector<unsigned char>& orders) {
  ModuleBytes digi;
  PutText(digi, "DIGI Booster module", 20);
  PutText(digi, "V1.6", 4);
  Put8(digi, 0x16);  // version
  Put8(digi, channels);
  Put8(digi, 0);  // patterns not packed
  PutZeros(digi, 19);
  Put8(digi, 0);                                        // last pattern
  Put8(digi, static_cast<int>(orders.size()) - 1);      // last order
  for (int order = 0; order < 128; ++order) Put8(digi, order < static_cast<int>(orders.size()) ? orders[order] : 0);
  // 31 samples: lengths, loop starts, loop lengths (big-endian), volumes,
  // finetunes; then the song's name and 31 sample names. All empty.
  PutZeros(digi, 31 * 4 * 3 + 31 + 31 + 32 + 31 * 30);
  PutZeros(digi, static_cast<std::size_t>(64 * channels * 4));
  return digi;
}

}  // namespace

ModuleBytes TinyDigiBooster() { return DigiBooster(4, {0}); }

ModuleBytes DigiBoosterMixedForever() { return DigiBooster(0, {1, 0}); }
