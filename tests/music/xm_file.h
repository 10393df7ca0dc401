// A small reader of XM modules for the song's tests, written apart from the
// composer and the player so that the checks trust neither: header, order
// table, unpacked pattern cells, instruments with their samples decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace xm {

struct Cell {
  int note = 0;  // 1 is C-0, 97 key off
  int instrument = 0;
  int volume = 0;
  int effect = 0;
  int parameter = 0;
  bool operator==(const Cell&) const = default;
};

struct Pattern {
  int rows = 0;
  int channels = 0;
  std::vector<Cell> cells;  // row by row, channel by channel
  const Cell& At(int row, int channel) const { return cells[static_cast<std::size_t>(row * channels + channel)]; }
};

struct Sample {
  std::vector<std::int16_t> data;  // 8-bit samples widened, or 16-bit ones
  std::size_t loopStart = 0;
  std::size_t loopLength = 0;  // 0: no loop
  int loopType = 0;            // 0 none, 1 forward, 2 ping-pong
  bool sixteenBit = false;
  int volume = 0;
  int finetune = 0;  // 1/128 semitone
  int relativeNote = 0;
  int panning = 0;
  // Samples a second when note C-4 plays it (linear frequency table).
  double C4Rate() const;
};

struct Instrument {
  std::string name;
  std::vector<Sample> samples;
  std::uint32_t headerSize = 0;
};

struct Module {
  std::string signature;
  int marker = 0, version = 0, headerSize = 0, restart = 0, channels = 0, flags = 0, tempo = 0, bpm = 0;
  std::vector<int> orders;
  std::vector<Pattern> patterns;
  std::vector<Instrument> instruments;
  std::size_t end = 0;  // where the last instrument's data ends

  // 1-based number of the instrument with this name; 0 if there is none.
  int InstrumentNamed(const std::string& name) const;
};

// Throws std::out_of_range on reading past the end of the data.
Module Read(const unsigned char* data, std::size_t size);

}  // namespace xm
