// Sound-making tools for the composer's samples: additive waveforms that
// loop without a click, seeded noise, simple filters, and the tuning of a
// sample so that note C-4 sounds at 261.63 Hz (A-4 at 440 Hz).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "xm_module.h"

namespace composer {

using Wave = std::vector<double>;

// A sine partial: `cycles` whole cycles over the wave's length, so the wave
// loops seamlessly end to start.
struct Partial {
  double cycles;
  double amplitude;
  double phase = 0;  // radians
};
Wave Additive(int length, const std::vector<Partial>& partials);

// `count` cycles of `period` samples each, the timbre of each cycle given
// by the partials `timbre` returns for its place in the run (0 first, 1
// last). Partials of whole cycles only, so cycle joins cycle smoothly and a
// timbre that changes from cycle to cycle keeps the pitch exact.
Wave CycleByCycle(int period, int count, const std::function<std::vector<Partial>(double progress)>& timbre);

// A band-limited sawtooth of `cycles` per wave, `harmonics` partials deep,
// each 1/k as loud; `brightness` > 0 rolls the upper ones off further.
void AddSaw(std::vector<Partial>& partials, double cycles, int harmonics, double amplitude, double phase,
            double brightness = 0);
// A band-limited pulse of the given duty `width` (0..1), one cycle per
// wave, `harmonics` deep, each partial `brightness`-rolled-off as above.
void AddPulse(std::vector<Partial>& partials, double width, int harmonics, double amplitude, double brightness = 0);

// White noise in -1..1 from a fixed seed, so every run writes the same file.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
  double Next();

 private:
  std::uint32_t state_;
};

// One-pole filters, `cutoff` in Hz at `rate` samples per second.
Wave LowPass(const Wave& wave, double cutoff, double rate);
Wave HighPass(const Wave& wave, double cutoff, double rate);

// Scales the wave so its peak is just inside 8 bits and rounds it.
std::vector<std::int8_t> ToPcm8(const Wave& wave);

// Sets relative note and finetune so a note plays at its equal-tempered
// pitch, for a wave with `cyclesPerSample` cycles of its fundamental per
// sample.
void TuneToPitch(XmSample& sample, double cyclesPerSample);
// Sets relative note and finetune so note C-4 plays the sample at
// `sampleRate` samples per second (a drum recorded at that rate).
void TuneToRate(XmSample& sample, double sampleRate);

}  // namespace composer
