// The composer's in-memory FastTracker 2 Extended Module: what xm_writer
// turns into an .xm file. Only what the soundtrack uses is modelled: one
// sample per instrument at most, 8-bit sample data, volume envelopes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace composer {

// Notes are numbered as in the file: 1 is C-0, 49 is C-4, 97 is key off.
constexpr std::uint8_t kKeyOff = 97;

// Volume column values: 0x10 + v sets volume v (0..64); 0x90 + x raises
// the volume by x once, on the row's first tick.
constexpr std::uint8_t VolumeColumn(int volume) { return static_cast<std::uint8_t>(0x10 + volume); }
constexpr std::uint8_t FineVolumeUpColumn(int perRow) { return static_cast<std::uint8_t>(0x90 + perRow); }

// Effect numbers used by the score.
enum Effect : std::uint8_t {
  kPortamentoUp = 0x1,    // 1xx: pitch up by xx/16 semitone a tick
  kTonePortamento = 0x3,  // 3xx: glide to the row's note by xx/16 semitone a tick; 00 keeps gliding
  kVibrato = 0x4,         // 4xy: vibrato of speed x, depth y
  kSetPanning = 0x8,      // 8xx: panning xx, 0 left .. 255 right, until the next instrument
};

struct XmCell {
  std::uint8_t note = 0;
  std::uint8_t instrument = 0;
  std::uint8_t volume = 0;
  std::uint8_t effect = 0;
  std::uint8_t parameter = 0;
};

struct XmPattern {
  int rows = 0;
  int channels = 0;
  std::vector<XmCell> cells;  // row by row, channel by channel

  XmPattern(int rowCount, int channelCount)
      : rows(rowCount), channels(channelCount), cells(static_cast<std::size_t>(rowCount * channelCount)) {}
  XmCell& At(int row, int channel) { return cells[static_cast<std::size_t>(row * channels + channel)]; }
};

// Envelope points are (tick, value 0..64). Empty: no envelope.
struct XmEnvelope {
  struct Point {
    std::uint16_t tick;
    std::uint16_t value;
  };
  std::vector<Point> points;
  int sustainPoint = -1;  // -1: none
};

struct XmSample {
  std::vector<std::int8_t> data;  // may be empty
  int loopStart = 0;
  int loopLength = 0;  // 0: no loop; otherwise a forward loop from loopStart
  int volume = 64;
  int finetune = 0;      // -128..127, 1/128 semitone
  int relativeNote = 0;  // semitones
  int panning = 128;     // 0 left .. 255 right
};

struct XmInstrument {
  std::string name;  // up to 22 characters
  std::optional<XmSample> sample;
  XmEnvelope volumeEnvelope;
  int fadeout = 0;  // per tick after key off, of 32768
  // Auto-vibrato: sine, depth in 1/16 semitone, rate per tick, sweep ticks.
  int vibratoSweep = 0;
  int vibratoDepth = 0;
  int vibratoRate = 0;
};

struct XmModule {
  std::string name;     // up to 20 characters
  std::string tracker;  // up to 20 characters
  int channels = 0;
  int restartPosition = 0;
  int tempo = 6;   // ticks per row
  int bpm = 125;   // ticks: bpm * 2 / 5 per second
  std::vector<std::uint8_t> orders;
  std::vector<XmPattern> patterns;
  std::vector<XmInstrument> instruments;
};

}  // namespace composer
