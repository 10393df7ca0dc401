/*
 * Builds sample waveforms as doubles. Additive sums of sine partials make saw and pulse tones, and
 * CycleByCycle builds one cycle at a time with a timbre that changes over the sample; a repeatable
 * noise source, one-pole filters and a peak-normalising 8-bit conversion complete them.
 * TuneToPitch and TuneToRate then set an XmSample's relative note and finetune, so that C-4 sounds
 * middle C or the recorded rate.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace composer {

namespace {

constexpr double kMiddleC = 261.6255653005986;  // C-4 at A-4 = 440 Hz
constexpr double kC4Rate = 8363.0;              // XM: C-4 plays a sample at this rate

// XM's linear table: playback rate = 8363 * 2^((note - C-4 + relative
// note + finetune / 128) / 12). Splits the semitones into those two; the
// finetune stays within +-64.
void SetTranspose(XmSample& sample, double semitones) {
  // For example, 3.3 semitones gives relative 3 and finetune lround(0.3 × 128) = 38, and -2.6
  // gives relative -3 and finetune 51.
  const long relative = std::lround(semitones);
  sample.relativeNote = static_cast<int>(relative);
  sample.finetune = static_cast<int>(std::lround((semitones - relative) * 128.0));
}

}  // namespace

Wave Additive(int length, const std::vector<Partial>& partials) {
  Wave wave(static_cast<std::size_t>(length), 0.0);
  for (const Partial& partial : partials) {
    // `cycles` counts cycles over the whole length, so a whole number of cycles ends where it
    // starts and loops without a click.
    const double step = 2.0 * std::numbers::pi * partial.cycles / length;
    for (int i = 0; i < length; ++i) wave[i] += partial.amplitude * std::sin(step * i + partial.phase);
  }
  return wave;
}

void AddSaw(std::vector<Partial>& partials, double cycles, int harmonics, double amplitude, double phase,
            double brightness) {
  // Harmonic k gets amplitude/k, further damped by e^-(k-1)/brightness. For example, brightness 2
  // at k = 3 gives e^-1 ≈ 0.37 of 1/3. A brightness of zero or less applies no rolloff.
  for (int k = 1; k <= harmonics; ++k) {
    const double rolloff = brightness > 0 ? std::exp(-(k - 1) / brightness) : 1.0;
    partials.push_back({cycles * k, amplitude * rolloff / k, phase * k});
  }
}

Wave CycleByCycle(int period, int count, const std::function<std::vector<Partial>(double progress)>& timbre) {
  Wave wave;
  wave.reserve(static_cast<std::size_t>(period * count));
  for (int cycle = 0; cycle < count; ++cycle) {
    // Progress runs evenly from 0 at the first cycle to 1 at the last, for example 0, 0.25, 0.5,
    // 0.75, 1 for five cycles; a single cycle gets 0.
    const Wave one = Additive(period, timbre(count > 1 ? static_cast<double>(cycle) / (count - 1) : 0.0));
    wave.insert(wave.end(), one.begin(), one.end());
  }
  return wave;
}

void AddPulse(std::vector<Partial>& partials, double width, int harmonics, double amplitude, double brightness) {
  // A pulse high for `width` of the cycle, centred on its start: cosine
  // partials 2/(pi k) sin(pi k width).
  for (int k = 1; k <= harmonics; ++k) {
    // At width 0.5, sin(πk/2) is zero for every even k, which gives a square wave.
    const double rolloff = brightness > 0 ? std::exp(-(k - 1) / brightness) : 1.0;
    partials.push_back({static_cast<double>(k),
                        amplitude * rolloff * 2.0 / (std::numbers::pi * k) * std::sin(std::numbers::pi * k * width),
                        std::numbers::pi / 2});
  }
}

double Noise::Next() {
  // xorshift32: tiny, and the same sequence on every machine.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // Maps the 32-bit state into -1..1.
  return state_ / 2147483648.0 - 1.0;
}

Wave LowPass(const Wave& wave, double cutoff, double rate) {
  // One-pole smoothing coefficient. `y` starts at 0, so the output rises from silence.
  const double a = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / rate);
  Wave out(wave.size());
  double y = 0;
  for (std::size_t i = 0; i < wave.size(); ++i) out[i] = y += a * (wave[i] - y);
  return out;
}

Wave HighPass(const Wave& wave, double cutoff, double rate) {
  const Wave low = LowPass(wave, cutoff, rate);
  Wave out(wave.size());
  for (std::size_t i = 0; i < wave.size(); ++i) out[i] = wave[i] - low[i];
  return out;
}

std::vector<std::int8_t> ToPcm8(const Wave& wave) {
  double peak = 0;
  for (double v : wave) peak = std::max(peak, std::abs(v));
  // The peak is scaled to 126, and an all-silent wave stays zeros.
  const double scale = peak > 0 ? 126.0 / peak : 0.0;
  std::vector<std::int8_t> pcm(wave.size());
  for (std::size_t i = 0; i < wave.size(); ++i) pcm[i] = static_cast<std::int8_t>(std::lround(wave[i] * scale));
  return pcm;
}

void TuneToPitch(XmSample& sample, double cyclesPerSample) {
  // At C-4 the sample plays 8363 × cyclesPerSample Hz. For example, 1/32 gives 261.34 Hz, +0.019
  // semitones, so relative 0 and finetune 2.
  SetTranspose(sample, 12.0 * std::log2(kMiddleC / (kC4Rate * cyclesPerSample)));
}

void TuneToRate(XmSample& sample, double sampleRate) {
  // For example, 44100 Hz gives 28.78 semitones, so relative 29 and finetune -28.
  SetTranspose(sample, 12.0 * std::log2(sampleRate / kC4Rate));
}

}  // namespace composer
