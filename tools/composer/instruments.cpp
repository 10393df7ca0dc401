// Every sample is made here from sine partials, noise and envelopes; none
// is recorded. Drums are one-shots at a low rate (their energy sits low);
// pitched sounds are single-cycle or chord loops whose length holds whole
// cycles of every partial, so they loop without a click.
#include "instruments.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "synth.h"

namespace composer {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

int Samples(double seconds, double rate) { return static_cast<int>(seconds * rate); }

// A short linear fade at the end of a one-shot, so it stops on silence.
void FadeTail(Wave& wave, int length) {
  const int n = static_cast<int>(wave.size());
  for (int i = 0; i < length && i < n; ++i) wave[n - 1 - i] *= static_cast<double>(i) / length;
}

XmSample OneShot(const Wave& wave, double rate) {
  XmSample sample;
  sample.data = ToPcm8(wave);
  TuneToRate(sample, rate);
  return sample;
}

XmSample Loop(const Wave& wave, double cyclesPerSample) {
  XmSample sample;
  sample.data = ToPcm8(wave);
  sample.loopLength = static_cast<int>(sample.data.size());
  TuneToPitch(sample, cyclesPerSample);
  return sample;
}

// Kick: a sine falling from about 170 Hz to 48 Hz, softly saturated, with
// a click of noise on top.
XmSample Kick() {
  constexpr double rate = 11025;
  Wave wave(Samples(0.2, rate));
  Noise noise(11);
  double phase = 0;
  for (std::size_t i = 0; i < wave.size(); ++i) {
    const double t = i / rate;
    phase += kTwoPi * (48.0 + 120.0 * std::exp(-t / 0.035)) / rate;
    const double body = std::tanh(1.8 * std::sin(phase) * std::exp(-t / 0.11));
    const double click = t < 0.004 ? 0.5 * noise.Next() * (1.0 - t / 0.004) : 0.0;
    wave[i] = body + click;
  }
  FadeTail(wave, Samples(0.01, rate));
  return OneShot(wave, rate);
}

// Snare: two drum-head tones under a longer burst of bright noise.
XmSample Snare() {
  constexpr double rate = 11025;
  const int length = Samples(0.15, rate);
  Noise noise(23);
  Wave hiss(length);
  for (double& v : hiss) v = noise.Next();
  hiss = HighPass(hiss, 1500, rate);
  Wave wave(length);
  for (int i = 0; i < length; ++i) {
    const double t = i / rate;
    const double tone = 0.6 * std::sin(kTwoPi * 185 * t) * std::exp(-t / 0.05) +
                        0.3 * std::sin(kTwoPi * 330 * t) * std::exp(-t / 0.03);
    wave[i] = tone + 1.4 * hiss[i] * std::exp(-t / 0.06);
  }
  FadeTail(wave, Samples(0.01, rate));
  return OneShot(wave, rate);
}

// Clap: three quick bursts of band-limited noise and a short tail.
XmSample Clap() {
  constexpr double rate = 11025;
  const int length = Samples(0.12, rate);
  Noise noise(37);
  Wave hiss(length);
  for (double& v : hiss) v = noise.Next();
  hiss = LowPass(HighPass(hiss, 800, rate), 3200, rate);
  Wave wave(length);
  for (int i = 0; i < length; ++i) {
    const double t = i / rate;
    double envelope = 0;
    for (double start : {0.0, 0.011, 0.022})
      if (t >= start) envelope = std::max(envelope, std::exp(-(t - start) / 0.004));
    if (t >= 0.03) envelope = std::max(envelope, 0.7 * std::exp(-(t - 0.03) / 0.05));
    wave[i] = hiss[i] * envelope;
  }
  FadeTail(wave, Samples(0.01, rate));
  return OneShot(wave, rate);
}

// Metal: six square waves at clashing frequencies, the classic drum-machine
// cymbal, mixed with noise and kept above `cutoff`.
Wave Metal(int length, double rate, double cutoff, std::uint32_t seed) {
  constexpr double kFrequencies[] = {317, 421, 563, 702, 847, 1010};
  Noise noise(seed);
  Wave wave(length);
  for (int i = 0; i < length; ++i) {
    double v = 0.8 * noise.Next();
    for (double f : kFrequencies) v += std::sin(kTwoPi * f * 3.7 * i / rate) > 0 ? 0.25 : -0.25;
    wave[i] = v;
  }
  return HighPass(HighPass(wave, cutoff, rate), cutoff, rate);
}

XmSample ClosedHat() {
  constexpr double rate = 22050;
  Wave wave = Metal(Samples(0.06, rate), rate, 5000, 41);
  // Clipped before the decay: a denser hiss, louder for its peak.
  for (std::size_t i = 0; i < wave.size(); ++i) wave[i] = std::tanh(3.0 * wave[i]) * std::exp(-(i / rate) / 0.03);
  FadeTail(wave, Samples(0.004, rate));
  return OneShot(wave, rate);
}

// Cymbal: a loop of metal noise long enough (93 ms) not to buzz; the
// instrument's envelope gives it its decay. Made twice as long and the
// first half dropped, so the filters have settled where the loop starts.
XmSample Cymbal() {
  constexpr double rate = 22050;
  constexpr int kLoop = 2048;
  const Wave twice = Metal(2 * kLoop, rate, 4000, 53);
  const Wave wave(twice.begin() + kLoop, twice.end());
  XmSample sample;
  sample.data = ToPcm8(wave);
  sample.loopLength = kLoop;
  TuneToRate(sample, rate);
  return sample;
}

// Tom: a sine falling from 170 Hz to 90 Hz; notes set its pitch.
XmSample Tom() {
  constexpr double rate = 8000;
  Wave wave(Samples(0.16, rate));
  double phase = 0;
  for (std::size_t i = 0; i < wave.size(); ++i) {
    const double t = i / rate;
    phase += kTwoPi * (90.0 + 80.0 * std::exp(-t / 0.06)) / rate;
    wave[i] = std::sin(phase) * std::exp(-t / 0.08);
  }
  FadeTail(wave, Samples(0.01, rate));
  return OneShot(wave, rate);
}

// Bass: a darkened sawtooth over a strong fundamental, one cycle of 128.
XmSample Bass() {
  std::vector<Partial> partials;
  AddSaw(partials, 1, 24, 1.0, 0, 5);
  partials.push_back({1, 0.6});
  return Loop(Additive(128, partials), 1.0 / 128);
}

XmSample SubBass() {
  return Loop(Additive(64, {{1, 1.0}, {2, 0.25}, {3, 0.08}}), 1.0 / 64);
}

// Lead: sawtooth and square together, 16 partials deep so even the highest
// notes stay below the mix's Nyquist limit.
XmSample Lead() {
  std::vector<Partial> partials;
  AddSaw(partials, 1, 16, 0.65, 0, 10);
  for (int k = 1; k <= 15; k += 2) partials.push_back({static_cast<double>(k), 0.35 * 4 / (std::numbers::pi * k)});
  return Loop(Additive(64, partials), 1.0 / 64);
}

// Soft lead: close to a triangle, for lines that sit behind the lead.
XmSample SoftLead() {
  std::vector<Partial> partials = {{2, 0.15}};
  for (int k = 1; k <= 9; k += 2) partials.push_back({static_cast<double>(k), (k % 4 == 1 ? 1.0 : -1.0) / (k * k)});
  return Loop(Additive(64, partials), 1.0 / 64);
}

// Pluck: a 25% pulse; the envelope makes it pluck.
XmSample Pluck() {
  std::vector<Partial> partials;
  for (int k = 1; k <= 14; ++k)
    partials.push_back({static_cast<double>(k), std::sin(std::numbers::pi * k * 0.25) / k, std::numbers::pi / 2});
  return Loop(Additive(64, partials), 1.0 / 64);
}

// Bell: two-operator FM with a whole-number ratio, so one cycle repeats.
XmSample Bell() {
  constexpr int kLength = 128;
  Wave wave(kLength);
  for (int i = 0; i < kLength; ++i) {
    const double theta = kTwoPi * i / kLength;
    wave[i] = std::sin(theta + 1.3 * std::sin(3 * theta));
  }
  return Loop(wave, 1.0 / kLength);
}

// A chord in just intonation: its tones are whole numbers of cycles over
// 1,536 samples (the root 60), so the chord loops without a click. Each
// tone is a soft sawtooth with a twin a cycle or two away, which gives the
// slow shimmer of detuned strings.
XmSample Pad(const double (&tones)[4], std::uint32_t seed) {
  constexpr int kLength = 1536;
  constexpr double kRootCycles = 60;
  constexpr int kTwinOffsets[] = {1, -1, 2, -2};
  Noise phases(seed);
  std::vector<Partial> partials;
  for (int i = 0; i < 4; ++i) {
    const int harmonics = static_cast<int>(520 / tones[i]);
    AddSaw(partials, tones[i], harmonics, 1.0, std::numbers::pi * phases.Next(), 3);
    AddSaw(partials, tones[i] + kTwinOffsets[i], harmonics, 1.0, std::numbers::pi * phases.Next(), 3);
  }
  return Loop(Additive(kLength, partials), kRootCycles / kLength);
}

XmSample PadMinor() {
  constexpr double kMinor[] = {60, 72, 90, 120};  // 10:12:15, and the octave
  return Pad(kMinor, 61);
}

XmSample PadMajor() {
  constexpr double kMajor[] = {60, 75, 90, 120};  // 4:5:6, and the octave
  return Pad(kMajor, 67);
}

XmInstrument Make(const std::string& name, Instrument id, XmSample sample, int panning) {
  XmInstrument instrument;
  instrument.name = name;
  sample.volume = SampleVolume(id);
  sample.panning = panning;
  instrument.sample = std::move(sample);
  return instrument;
}

XmInstrument WithEnvelope(XmInstrument instrument, XmEnvelope envelope, int fadeout) {
  instrument.volumeEnvelope = std::move(envelope);
  instrument.fadeout = fadeout;
  return instrument;
}

XmInstrument WithVibrato(XmInstrument instrument, int sweep, int depth, int rate) {
  instrument.vibratoSweep = sweep;
  instrument.vibratoDepth = depth;
  instrument.vibratoRate = rate;
  return instrument;
}

XmInstrument Blank(const std::string& name, bool withEmptySample) {
  XmInstrument instrument;
  instrument.name = name;
  if (withEmptySample) instrument.sample = XmSample{};
  return instrument;
}

}  // namespace

int SampleVolume(Instrument instrument) {
  switch (instrument) {
    case kKick: return 64;
    case kSnare: return 48;
    case kClap: return 40;
    case kClosedHat: return 50;
    case kCymbal: return 34;
    case kTom: return 48;
    case kBass: return 33;
    case kSubBass: return 30;
    case kLead: return 36;
    case kSoftLead: return 32;
    case kPluck: return 26;
    case kBell: return 36;
    case kPadMinor: return 30;
    case kPadMajor: return 30;
  }
  return 64;
}

std::vector<XmInstrument> MakeInstruments() {
  // Envelope ticks are 1/50 s at 125 BPM; values 0..64.
  return {
      Make("kick", kKick, Kick(), 128),
      Make("snare", kSnare, Snare(), 120),
      Make("clap", kClap, Clap(), 140),
      Make("closed hat", kClosedHat, ClosedHat(), 168),
      WithEnvelope(Make("cymbal", kCymbal, Cymbal(), 96), {{{0, 64}, {6, 44}, {30, 24}, {90, 8}, {150, 0}}}, 0x1000),
      Make("tom", kTom, Tom(), 110),
      WithEnvelope(Make("bass", kBass, Bass(), 128), {{{0, 64}, {4, 56}, {16, 48}}, 2}, 0x1000),
      WithEnvelope(Make("sub bass", kSubBass, SubBass(), 128), {{{0, 64}}, 0}, 0x800),
      WithVibrato(WithEnvelope(Make("lead", kLead, Lead(), 128), {{{0, 0}, {1, 64}, {10, 50}, {60, 42}}, 3}, 0x600),
                  24, 4, 10),
      WithVibrato(WithEnvelope(Make("soft lead", kSoftLead, SoftLead(), 84), {{{0, 0}, {2, 64}, {20, 44}}, 2}, 0x500), 20,
                  3, 8),
      WithEnvelope(Make("pluck", kPluck, Pluck(), 72), {{{0, 64}, {3, 38}, {10, 18}, {30, 6}, {60, 0}}}, 0x800),
      WithEnvelope(Make("bell", kBell, Bell(), 176), {{{0, 64}, {6, 40}, {40, 16}, {120, 0}}}, 0x400),
      WithEnvelope(Make("pad minor", kPadMinor, PadMinor(), 150), {{{0, 36}, {14, 64}}, 1}, 0x180),
      WithEnvelope(Make("pad major", kPadMajor, PadMajor(), 150), {{{0, 36}, {14, 64}}, 1}, 0x180),
      Blank("velkarion soundtrack", true),
      Blank("a minor, 125 bpm", true),
      Blank("every sound here is", true),
      Blank("made by the composer", false),
      Blank("from sines and noise", false),
      Blank("", false),
      Blank("orders 1 to 13 loop", false),
      Blank("for as long as", false),
      Blank("the galaxy turns", false),
      Blank("", false),
  };
}

}  // namespace composer
