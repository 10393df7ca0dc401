// Measures of a rendering (song_rendering.h) over a span of its frames:
// how its energy spreads over frequency, how its level moves, how its two
// sides differ, where a sound starts and where it falls silent.
#pragma once

#include <cstddef>
#include <vector>

#include "song_rendering.h"

namespace song {

struct Span {
  std::size_t begin = 0, end = 0;  // frames
};

constexpr std::size_t Milliseconds(double ms) { return static_cast<std::size_t>(ms * kRate / 1000); }

// The share of the span's energy (both sides) between `lowHz` and
// `highHz`, in dB: power spectra of Hann-windowed frames of 4,096, half
// overlapping, summed.
double BandShareDb(const Rendering& rendering, Span span, double lowHz, double highHz);

// The share (0..1) of the energy above `hertz` in the spans together, each
// taken whole (a rectangular window keeps every sample's energy, the
// attack's too).
double ShareAbove(const Rendering& rendering, const std::vector<Span>& spans, double hertz);

// How much louder `other` is than `reference`, in LU, over the blocks of
// `blockFrames` in the span where both are above -50 dBFS: K-weighted
// energy summed over those blocks.
double BlockGatedDifference(const Rendering& reference, const Rendering& other, Span span, std::size_t blockFrames);

// K-weighted energy of the left side over that of the right, in dB.
double SideBalanceDb(const Rendering& rendering, Span span);

// The correlation of left and right: 1 for mono, 0 for unrelated sides.
double Correlation(const Rendering& rendering, Span span);

// Milliseconds in the span during which neither side comes within
// `thresholdDb` of full scale for a millisecond and more: the dips of a
// waveform through zero do not count, a silence does.
double QuietMs(const Rendering& rendering, Span span, double thresholdDb);

// Milliseconds from `from` until the sound first reaches 10 dB under its
// loudest sample in [from, before): how late a note starts.
double OnsetMs(const Rendering& rendering, std::size_t from, std::size_t before);

// The strongest periodic movement of the level between `lowestHz` and
// `highestHz`: the level in 5 ms steps (the squared signal smoothed
// below 60 Hz, in dB, its straight-line trend taken away), and the
// frequency at which its spectrum peaks, with that component's depth
// (dB either way).
struct LevelModulation {
  double hertz = 0;
  double depthDb = 0;
};
LevelModulation StrongestLevelModulation(const Rendering& rendering, Span span, double lowestHz, double highestHz);

// How far the harmonics from the third up move against the fundamental
// `hertz` over the span, in dB: the largest less the smallest ratio of
// their energies over Hann-windowed frames of 2,048, half overlapping.
double HarmonicSwingDb(const Rendering& rendering, Span span, double hertz);

}  // namespace song
