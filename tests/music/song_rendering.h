// The embedded song (or another module's bytes) rendered through libxmp as
// the intro's player sets it up (44,100 Hz, 16-bit stereo, libxmp's
// defaults), optionally with only some channels heard, and measured tick by
// tick: plain level in dB, and loudness as a listener weighs it
// (K-weighted, in LUFS; differences of loudness are in LU).
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "song_layout.h"

namespace song {

constexpr int kRate = 44100;

struct Tick {
  int order;
  int row;
  int tickOfRow;  // 0 for the row's first tick
  int loop;  // 0 on the first pass, 1 once the song has restarted
  std::size_t begin, end;  // frames of the rendering
};

struct Rendering {
  std::vector<std::int16_t> stereo;  // left, right, left, ...
  std::vector<float> weighted;       // the same through the K-weighting filter
  std::vector<Tick> ticks;

  // Level over frames [begin, end), both channels: RMS and peak in dBFS.
  double RmsDb(std::size_t begin, std::size_t end) const;
  double PeakDb(std::size_t begin, std::size_t end) const;
  // Loudness over frames [begin, end), ungated: -0.691 + 10 log10 of the
  // mean square of the weighted left plus that of the right.
  double Lufs(std::size_t begin, std::size_t end) const;
  // Frames of one order on the first pass (loop 0) or after the restart.
  std::size_t OrderBegin(int order, int loop = 0) const;
  std::size_t OrderEnd(int order, int loop = 0) const;
  // The first frame of a row.
  std::size_t RowBegin(int order, int row, int loop = 0) const;
  std::size_t Frames() const { return stereo.size() / 2; }
};

// The module the intro embeds.
std::span<const unsigned char> EmbeddedSong();

// The first pass and the restart into order 1, up to the start of order 2.
// `heard` lists the channels to keep; empty keeps all.
Rendering RenderWithLibxmp(const std::set<int>& heard = {}, std::span<const unsigned char> module = EmbeddedSong());

// The K-weighting filter run over interleaved stereo, each side on its own:
// what Rendering::weighted holds.
std::vector<float> KWeighted(const std::vector<std::int16_t>& stereo);

}  // namespace song
