// Every sample is made here from sine partials, noise and envelopes; none
// is recorded. Drums and cymbals are one-shots, each at the lowest rate
// that holds its top (the kick at 8 kHz, the snare's and hats' hiss at
// 22 kHz); pitched sounds loop over whole cycles of every partial, so
// they loop without a click, and most change timbre cycle by cycle before
// or within the loop.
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
// a click of noise on top. Its body rings for a fifth of a second: the
// drums' hits are capped at full volume, so their weight against the lead
// in the choruses comes from their length.
XmSample Kick() {
  constexpr double rate = 8000;
  Wave wave(Samples(0.32, rate));
  Noise noise(11);
  double phase = 0;
  for (std::size_t i = 0; i < wave.size(); ++i) {
    const double t = i / rate;
    phase += kTwoPi * (48.0 + 120.0 * std::exp(-t / 0.035)) / rate;
    const double body = std::tanh(2.2 * std::sin(phase) * std::exp(-t / 0.2));
    const double click = t < 0.004 ? 0.5 * noise.Next() * (1.0 - t / 0.004) : 0.0;
    wave[i] = body + click;
  }
  FadeTail(wave, Samples(0.01, rate));
  return OneShot(wave, rate);
}

// Snare: two drum-head tones under a longer burst of bright noise, long
// for the same reason as the kick's body, stored
// at 22,050 Hz so that the noise reaches 11 kHz: the sizzle of the wires.
// (At 11,025 Hz it stopped at 5.5 kHz, and the snare sounded boxed in.)
XmSample Snare() {
  constexpr double rate = 22050;
  const int length = Samples(0.24, rate);
  Noise noise(23);
  Wave hiss(length);
  for (double& v : hiss) v = noise.Next();
  hiss = HighPass(hiss, 1500, rate);
  Wave wave(length);
  for (int i = 0; i < length; ++i) {
    const double t = i / rate;
    const double tone = 0.6 * std::sin(kTwoPi * 185 * t) * std::exp(-t / 0.09) +
                        0.3 * std::sin(kTwoPi * 330 * t) * std::exp(-t / 0.05);
    wave[i] = tone + 1.4 * hiss[i] * std::exp(-t / 0.1);
  }
  FadeTail(wave, Samples(0.01, rate));
  return OneShot(wave, rate);
}

// Clap: three quick bursts of band-limited noise and a tail.
XmSample Clap() {
  constexpr double rate = 11025;
  const int length = Samples(0.16, rate);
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
    if (t >= 0.03) envelope = std::max(envelope, 0.7 * std::exp(-(t - 0.03) / 0.07));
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

// A hat: metal noise clipped before its decay (a denser hiss, louder for
// its peak), with no loop.
XmSample Hat(double seconds, double cutoff, std::uint32_t seed, double drive, double decaySeconds,
             double fadeSeconds) {
  constexpr double rate = 22050;
  Wave wave = Metal(Samples(seconds, rate), rate, cutoff, seed);
  for (std::size_t i = 0; i < wave.size(); ++i)
    wave[i] = std::tanh(drive * wave[i]) * std::exp(-(i / rate) / decaySeconds);
  FadeTail(wave, Samples(fadeSeconds, rate));
  return OneShot(wave, rate);
}

XmSample ClosedHat() { return Hat(0.08, 5000, 41, 3.0, 0.045, 0.004); }

// Open hat: the closed hat's metal, left to ring for a fifth of a second.
// It ends by itself when no closed hat cuts it first.
XmSample OpenHat() { return Hat(0.18, 6000, 47, 2.0, 0.09, 0.03); }

// Crash: a one-shot of metal noise that washes over a bar and more: driven
// hard, so it is dense and loud for its peak, and slow to die, still
// ringing after a second and a half. Stored at 16 kHz, so its hiss spans 2
// to 8 kHz, the air over the band; the hats carry what lies above. (At
// 0.55 s and half the drive it sat 12 to 14 LU under the mix on its beat,
// and nobody heard it; at 8 kHz it stopped at 4 kHz and sounded dull.)
XmSample Crash() {
  constexpr double rate = 16000;
  Wave wave = Metal(Samples(1.7, rate), rate, 2000, 53);
  for (std::size_t i = 0; i < wave.size(); ++i) {
    const double t = i / rate;
    wave[i] = std::tanh(5.0 * wave[i]) * std::min(1.0, t / 0.003) * std::exp(-t / 0.9);
  }
  FadeTail(wave, Samples(0.2, rate));
  return OneShot(wave, rate);
}

// Riser: band-passed noise looping every half second and more, so a slow
// slide upwards sounds like air, not a flutter. Made twice as long and the
// first half dropped, so the filters have settled where the loop starts.
XmSample Riser() {
  constexpr double rate = 8000;
  constexpr int kLoop = 4200;
  Noise noise(59);
  Wave twice(2 * kLoop);
  for (double& v : twice) v = noise.Next();
  twice = LowPass(LowPass(HighPass(twice, 700, rate), 3500, rate), 3500, rate);
  XmSample sample;
  sample.data = ToPcm8(Wave(twice.begin() + kLoop, twice.end()));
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

// A pitched sound whose timbre moves through its first cycles and then
// holds or keeps moving: the last `loopCycles` cycles are the loop.
XmSample HeadThenLoop(const Wave& wave, int period, int loopCycles = 1) {
  XmSample sample;
  sample.data = ToPcm8(wave);
  sample.loopStart = static_cast<int>(sample.data.size()) - period * loopCycles;
  sample.loopLength = period * loopCycles;
  TuneToPitch(sample, 1.0 / period);
  return sample;
}

// Bass: a sawtooth over a strong fundamental whose brightness closes over
// its first 40 cycles, the pluck of a filter envelope.
XmSample Bass() {
  constexpr int kPeriod = 64;
  return HeadThenLoop(CycleByCycle(kPeriod, 40,
                                   [](double progress) {
                                     std::vector<Partial> partials;
                                     AddSaw(partials, 1, 24, 1.0, 0, 12.0 - 8.0 * std::sqrt(progress));
                                     partials.push_back({1, 0.6});
                                     return partials;
                                   }),
                      kPeriod);
}

// The lead's timbre: a pulse of duty `width` over a sawtooth, the two in
// sine phase, so that every cycle starts at zero and a note struck at full
// volume starts without a click; the partials past the fundamental fall
// off by `brightness` (as in AddSaw), and the whole is scaled to an RMS of
// `level`, so timbre and loudness are set apart. 15 partials, so even the
// highest notes stay below the mix's Nyquist limit.
std::vector<Partial> LeadPartials(double width, double brightness, double level) {
  std::vector<Partial> partials;
  double energy = 0;
  for (int k = 1; k <= 15; ++k) {
    const double rolloff = std::exp(-(k - 1) / brightness);
    const double amplitude =
        rolloff * (0.55 * 2.0 / (std::numbers::pi * k) * std::sin(std::numbers::pi * k * width) + 0.45 / k);
    partials.push_back({static_cast<double>(k), amplitude});
    energy += amplitude * amplitude / 2;
  }
  for (Partial& partial : partials) partial.amplitude *= level / std::sqrt(energy);
  return partials;
}

// The lead at rest: the loop's darkest point.
constexpr double kLeadWidth = 0.5;
constexpr double kLeadBrightness = 2.5;

// Lead: bright and a little louder at the attack, it mellows over its
// first 64 cycles as if a filter closed, then loops 256 cycles in which
// the filter opens and closes again while the pulse narrows and widens:
// over a held note the partials from the third up move by some 12 dB
// against the fundamental and the level by 1 dB, once a loop. 256 cycles,
// so that the movement stays a slow breath (5 Hz at E-6) on the highest
// notes: a loop of 64 made it a flutter of 16 to 21 Hz there.
XmSample Lead() {
  constexpr int kPeriod = 32;
  constexpr int kHead = 64;
  constexpr int kLoop = 256;
  return HeadThenLoop(CycleByCycle(kPeriod, kHead + kLoop,
                                   [](double progress) {
                                     const double cycle = std::round(progress * (kHead + kLoop - 1));
                                     if (cycle < kHead) {
                                       const double open = 1.0 - std::sqrt(cycle / kHead);
                                       return LeadPartials(kLeadWidth, kLeadBrightness + 15.5 * open, 1.0 + 0.3 * open);
                                     }
                                     const double breath = 0.5 - 0.5 * std::cos(kTwoPi * (cycle - kHead) / kLoop);
                                     return LeadPartials(kLeadWidth - 0.2 * breath, kLeadBrightness + 5.5 * breath,
                                                         1.0 + 0.12 * breath);
                                   }),
                      kPeriod, kLoop);
}

// Lead echo: the lead at rest, one cycle held still, for the delayed copy
// of the lead: darker than the lead, as an echo off a tape is.
XmSample LeadEcho() {
  constexpr int kPeriod = 32;
  return Loop(Additive(kPeriod, LeadPartials(kLeadWidth, kLeadBrightness, 1.0)), 1.0 / kPeriod);
}

// Counter: starts as a bright square and turns into a soft triangle over
// its first 24 cycles: the answers speak, then sit back.
XmSample Counter() {
  constexpr int kPeriod = 64;
  return HeadThenLoop(CycleByCycle(kPeriod, 24,
                                   [](double progress) {
                                     std::vector<Partial> partials = {{2, 0.12}};
                                     for (int k = 1; k <= 15; k += 2) {
                                       const double square = 1.0 / k;
                                       const double triangle = (k % 4 == 1 ? 1.0 : -1.0) / (k * k);
                                       partials.push_back(
                                           {static_cast<double>(k), (1 - progress) * 0.6 * square + progress * triangle});
                                     }
                                     return partials;
                                   }),
                      kPeriod);
}

// Pluck: a 25% pulse whose upper partials die away over 48 cycles.
XmSample Pluck() {
  constexpr int kPeriod = 32;
  return HeadThenLoop(CycleByCycle(kPeriod, 48,
                                   [](double progress) {
                                     std::vector<Partial> partials;
                                     AddPulse(partials, 0.25, 14, 1.0, 10.0 - 8.5 * std::sqrt(progress));
                                     return partials;
                                   }),
                      kPeriod);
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

// A chord in equal temperament: its tones are whole numbers of cycles over
// 2,048 samples, the root 100, which puts every tone within 2 cents of its
// equal-tempered pitch and lets the chord loop without a click. Each tone
// is a soft sawtooth; no detuned twins, which would beat against the lead.
XmSample Pad(const double (&tones)[4], std::uint32_t seed) {
  constexpr int kLength = 2048;
  constexpr double kRootCycles = 100;
  Noise phases(seed);
  std::vector<Partial> partials;
  for (double tone : tones) AddSaw(partials, tone, static_cast<int>(900 / tone), 1.0, std::numbers::pi * phases.Next(), 2);
  return Loop(Additive(kLength, partials), kRootCycles / kLength);
}

XmSample PadMinor() {
  constexpr double kMinor[] = {100, 119, 150, 200};  // 3, 7 semitones up, and the octave
  return Pad(kMinor, 61);
}

XmSample PadMajor() {
  constexpr double kMajor[] = {100, 126, 150, 200};  // 4, 7 semitones up, and the octave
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

XmInstrument Blank(const std::string& name, bool withEmptySample) {
  XmInstrument instrument;
  instrument.name = name;
  if (withEmptySample) instrument.sample = XmSample{};
  return instrument;
}

// The lead (and its echo) speaks at full volume from its first tick, so a
// note struck after another follows it with no hole and on its row (an
// envelope from 0 kept each one silent for a tick, 20 ms behind the
// drums), then settles.
const XmEnvelope kLeadEnvelope = {{{0, 64}, {3, 56}, {20, 48}, {60, 44}}, 3};

}  // namespace

int SampleVolume(Instrument instrument) {
  switch (instrument) {
    case kKick: return 64;
    case kSnare: return 64;
    case kClap: return 64;
    case kTom: return 50;
    case kClosedHat: return 60;
    case kOpenHat: return 46;
    case kCrash: return 64;
    case kRiser: return 48;
    case kBass: return 21;
    case kLead: return 48;
    case kCounter: return 24;
    case kPluck: return 24;
    case kBell: return 36;
    case kPadMinor: return 22;
    case kPadMajor: return 22;
    case kLeadEcho: return 16;
  }
  return 64;
}

std::vector<XmInstrument> MakeInstruments() {
  // Envelope ticks are 1/50 s at 125 BPM; values 0..64. Panning spreads
  // the band across the stereo field and keeps every section within 1 dB
  // of level on either side: drums and bass in the middle; the lead a
  // little right and its echo far left, where it makes the verses wide;
  // hats, arpeggio and riser to the right; counter, pad and crash to the
  // left; the bells near the middle, where they carry the intro.
  return {
      Make("kick", kKick, Kick(), 128),
      Make("snare", kSnare, Snare(), 116),
      Make("clap", kClap, Clap(), 150),
      Make("tom", kTom, Tom(), 100),
      Make("closed hat", kClosedHat, ClosedHat(), 224),
      Make("open hat", kOpenHat, OpenHat(), 224),
      Make("crash", kCrash, Crash(), 100),
      WithEnvelope(Make("riser", kRiser, Riser(), 176), {{{0, 64}}, 0}, 0x1000),
      WithEnvelope(Make("bass", kBass, Bass(), 128), {{{0, 64}, {4, 56}, {16, 48}}, 2}, 0x1000),
      WithEnvelope(Make("lead", kLead, Lead(), 164), kLeadEnvelope, 0x600),
      WithEnvelope(Make("counter", kCounter, Counter(), 48), {{{0, 0}, {2, 64}, {20, 48}}, 2}, 0x500),
      WithEnvelope(Make("pluck", kPluck, Pluck(), 216), {{{0, 64}, {3, 40}, {10, 20}, {30, 6}, {60, 0}}}, 0x800),
      WithEnvelope(Make("bell", kBell, Bell(), 152), {{{0, 64}, {6, 40}, {40, 16}, {120, 0}}}, 0x400),
      WithEnvelope(Make("pad minor", kPadMinor, PadMinor(), 16), {{{0, 36}, {14, 64}}, 1}, 0x180),
      WithEnvelope(Make("pad major", kPadMajor, PadMajor(), 16), {{{0, 36}, {14, 64}}, 1}, 0x180),
      WithEnvelope(Make("lead echo", kLeadEcho, LeadEcho(), 8), kLeadEnvelope, 0x600),
      Blank("velkarion soundtrack", true),
      Blank("a minor, b minor last", true),
      Blank("125 bpm; every sound", true),
      Blank("made by the composer", false),
      Blank("from sines and noise", false),
      Blank("orders 1 to 9 loop", false),
      Blank("for as long as", false),
      Blank("the galaxy turns", false),
  };
}

}  // namespace composer
