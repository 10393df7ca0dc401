/*
 * Implements the measures on a Rendering's interleaved stereo frames (`stereo`, scaled so full
 * scale is 1) and its K-weighted frames (`weighted`). The spectral measures all go through
 * AddPowerSpectrum. It windows each side, zero-pads to the given size, runs the in-place Fft and
 * adds both sides' power per bin, after which BandEnergy and Total pick bins by frequency. Level
 * and timing measures use Louder, the louder side of each frame, or the rendering's own Lufs and
 * RmsDb. Small 1e-20 terms keep logarithms and divisions finite over silent spans.
 */
#include "song_measures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace song {

namespace {

using Complex = std::complex<double>;

// An in-place radix-2 FFT; the size is a power of two.
void Fft(std::vector<Complex>& x) {
  const std::size_t n = x.size();
  // The first loop puts x in bit-reversed order. j holds the reverse of i and is advanced by
  // clearing its set bits from the top down to the first clear one, then setting that bit.
  // Swapping only when i < j swaps each pair once. E.g. for n = 8, i = 1 meets j = 4 and i = 3
  // meets j = 6.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  // Butterflies run over blocks of 2, 4, … n, each block turning by e^(−2πi/length). An n of 0 or
  // 1 leaves x unchanged.
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const Complex turn = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(length));
    for (std::size_t start = 0; start < n; start += length) {
      Complex w = 1;
      for (std::size_t k = 0; k < length / 2; ++k, w *= turn) {
        const Complex a = x[start + k], b = x[start + k + length / 2] * w;
        x[start + k] = a + b;
        x[start + k + length / 2] = a - b;
      }
    }
  }
}

std::size_t PowerOfTwoAtLeast(std::size_t n) {
  // Returns 1 for 0 or 1; 3000 gives 4096.
  std::size_t size = 1;
  while (size < n) size <<= 1;
  return size;
}

double Sample(const Rendering& rendering, std::size_t frame, int side) {
  // Frames are interleaved left then right, and dividing by 32768 puts full scale at 1.
  return rendering.stereo[2 * frame + static_cast<std::size_t>(side)] / 32768.0;
}

// Power per bin (0 .. size / 2) of each side of frames [begin, begin +
// length), multiplied by `window` and zero-padded to `size`, added to
// `power`.
void AddPowerSpectrum(const Rendering& rendering, std::size_t begin, std::size_t length, std::size_t size,
                      const std::vector<double>& window, std::vector<double>& power) {
  for (int side = 0; side < 2; ++side) {
    // A fresh zeroed buffer for each side keeps the padding past `length` at zero. `window` needs
    // `length` entries and `power` needs size / 2 + 1.
    std::vector<Complex> x(size);
    for (std::size_t i = 0; i < length; ++i) x[i] = Sample(rendering, begin + i, side) * window[i];
    Fft(x);
    for (std::size_t k = 0; k <= size / 2; ++k) power[k] += std::norm(x[k]);
  }
}

double Bin(double hertz, std::size_t size) { return hertz * static_cast<double>(size) / kRate; }

// The energy of bins whose frequency lies in [lowHz, highHz).
double BandEnergy(const std::vector<double>& power, std::size_t size, double lowHz, double highHz) {
  double sum = 0;
  // The test is on the fractional bin index, with the low edge included and the high edge
  // excluded. Bins above size / 2 are not in `power`, so a high edge of kRate takes everything up
  // to half the rate.
  for (std::size_t k = 0; k < power.size(); ++k)
    if (static_cast<double>(k) >= Bin(lowHz, size) && static_cast<double>(k) < Bin(highHz, size)) sum += power[k];
  return sum;
}

double Total(const std::vector<double>& power) {
  double sum = 0;
  for (double p : power) sum += p;
  return sum;
}

std::vector<double> Hann(std::size_t n) {
  std::vector<double> window(n);
  // Dividing by n rather than n − 1 gives the periodic form. window[0] is 0 and the peak of 1
  // falls at n / 2, which suits frames overlapped by half.
  for (std::size_t i = 0; i < n; ++i) window[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n));
  return window;
}

double Louder(const Rendering& rendering, std::size_t frame) {
  return std::max(std::abs(Sample(rendering, frame, 0)), std::abs(Sample(rendering, frame, 1)));
}

}  // namespace

double BandShareDb(const Rendering& rendering, Span span, double lowHz, double highHz) {
  constexpr std::size_t kFrame = 4096;
  const std::vector<double> window = Hann(kFrame);
  std::vector<double> power(kFrame / 2 + 1);
  // Frames step by half their length, and a frame that would run past span.end is not taken.
  for (std::size_t begin = span.begin; begin + kFrame <= span.end; begin += kFrame / 2)
    AddPowerSpectrum(rendering, begin, kFrame, kFrame, window, power);
  // The ratio is at most 1, so the result is 0 dB or less; a tenth of the energy in the band gives
  // −10 dB.
  return 10 * std::log10(BandEnergy(power, kFrame, lowHz, highHz) / Total(power) + 1e-20);
}

double ShareAbove(const Rendering& rendering, const std::vector<Span>& spans, double hertz) {
  double above = 0, total = 0;
  for (const Span& span : spans) {
    const std::size_t length = span.end - span.begin;
    // Each span gets its own transform, its length rounded up to a power of two, with an all-ones
    // window. Energies are pooled before dividing, so longer and louder spans weigh more. With no
    // spans the share is 0.
    const std::size_t size = PowerOfTwoAtLeast(length);
    std::vector<double> power(size / 2 + 1);
    AddPowerSpectrum(rendering, span.begin, length, size, std::vector<double>(length, 1.0), power);
    above += BandEnergy(power, size, hertz, kRate);
    total += Total(power);
  }
  return total > 0 ? above / total : 0;
}

double BlockGatedDifference(const Rendering& reference, const Rendering& other, Span span, std::size_t blockFrames) {
  constexpr double kGateDb = -50;
  double referenceSum = 0, otherSum = 0;
  for (std::size_t begin = span.begin; begin + blockFrames <= span.end; begin += blockFrames) {
    const std::size_t end = begin + blockFrames;
    // Blocks where either rendering is under the gate are skipped, as is a last partial block.
    // Each kept block's Lufs is turned back into energy (10^(L/10)), so blocks add as power rather
    // than as averaged dB.
    if (reference.RmsDb(begin, end) < kGateDb || other.RmsDb(begin, end) < kGateDb) continue;
    referenceSum += std::pow(10, reference.Lufs(begin, end) / 10);
    otherSum += std::pow(10, other.Lufs(begin, end) / 10);
  }
  return 10 * std::log10(otherSum / referenceSum);
}

double SideBalanceDb(const Rendering& rendering, Span span) {
  double left = 0, right = 0;
  for (std::size_t i = span.begin; i < span.end; ++i) {
    left += static_cast<double>(rendering.weighted[2 * i]) * rendering.weighted[2 * i];
    right += static_cast<double>(rendering.weighted[2 * i + 1]) * rendering.weighted[2 * i + 1];
  }
  // A positive result means the left side is louder; left energy twice the right's gives about +3
  // dB.
  return 10 * std::log10((left + 1e-20) / (right + 1e-20));
}

double Correlation(const Rendering& rendering, Span span) {
  double lr = 0, ll = 0, rr = 0;
  for (std::size_t i = span.begin; i < span.end; ++i) {
    const double left = rendering.stereo[2 * i], right = rendering.stereo[2 * i + 1];
    lr += left * right;
    ll += left * left;
    rr += right * right;
  }
  // The sums are not centred, so this is the cosine between the two sides as vectors. Identical
  // sides give 1, and one side being the other's negative gives −1.
  return lr / std::sqrt(ll * rr + 1e-20);
}

double QuietMs(const Rendering& rendering, Span span, double thresholdDb) {
  const double threshold = std::pow(10, thresholdDb / 20);
  const std::size_t dip = Milliseconds(1);
  std::size_t quiet = 0, run = 0;
  // The loop goes one frame past the span so that a run reaching its end is counted. Only the part
  // of a run beyond 1 ms counts. At −60 dB (0.001 of full scale), a run of 1 ms plus 48 frames
  // adds 48 frames.
  for (std::size_t i = span.begin; i <= span.end; ++i) {
    if (i < span.end && Louder(rendering, i) < threshold) {
      ++run;
      continue;
    }
    if (run > dip) quiet += run - dip;
    run = 0;
  }
  return 1000.0 * static_cast<double>(quiet) / kRate;
}

double OnsetMs(const Rendering& rendering, std::size_t from, std::size_t before) {
  double peak = 0;
  for (std::size_t i = from; i < before; ++i) peak = std::max(peak, Louder(rendering, i));
  // −10 dB is about 0.316 of the peak. A silent window (peak 0) runs i to `before` and returns the
  // window's whole length.
  const double threshold = peak * std::pow(10, -10.0 / 20);
  std::size_t i = from;
  while (i < before && (peak == 0 || Louder(rendering, i) < threshold)) ++i;
  return 1000.0 * static_cast<double>(i - from) / kRate;
}

LevelModulation StrongestLevelModulation(const Rendering& rendering, Span span, double lowestHz, double highestHz) {
  // Two one-pole low-passes at 60 Hz take the waveform's own ripple (twice
  // its pitch, hundreds of Hz and more) out of the squared signal and
  // leave a level that moves up to 40 Hz nearly whole. They start 50 ms
  // before the span, to have settled when it begins.
  const double a = 1 - std::exp(-2 * std::numbers::pi * 60.0 / kRate);
  // Settling is cut short near the start of the rendering, so the first frame read never goes
  // below 0.
  const std::size_t settle = std::min(span.begin, Milliseconds(50));
  const std::size_t step = Milliseconds(5);
  double first = 0, second = 0;
  std::vector<double> levels;
  for (std::size_t i = span.begin - settle; i < span.end; ++i) {
    const double left = Sample(rendering, i, 0), right = Sample(rendering, i, 1);
    first += a * (left * left + right * right - first);
    second += a * (first - second);
    // Levels are kept only from the span's first frame on, one every 5 ms.
    if (i >= span.begin && (i - span.begin) % step == 0) levels.push_back(10 * std::log10(second + 1e-20));
  }
  const double n = static_cast<double>(levels.size());
  // The straight line through the levels (least squares), taken away.
  double sumT = 0, sumL = 0, sumTT = 0, sumTL = 0;
  for (std::size_t k = 0; k < levels.size(); ++k) {
    const double t = static_cast<double>(k);
    sumT += t, sumL += levels[k], sumTT += t * t, sumTL += t * levels[k];
  }
  // Taking away the trend keeps a note's steady swell or decay from showing up as a slow
  // modulation.
  const double slope = (n * sumTL - sumT * sumL) / (n * sumTT - sumT * sumT);
  const double intercept = (sumL - slope * sumT) / n;
  for (std::size_t k = 0; k < levels.size(); ++k) levels[k] -= intercept + slope * static_cast<double>(k);
  const double seconds = static_cast<double>(step) / kRate;
  LevelModulation strongest;
  // A single-frequency DFT at 0.05 Hz steps gives a finer grid than an FFT of the short level
  // series. 2|sum|/n is the dB amplitude of a sine at that frequency, so levels swinging ±3 dB at
  // 5 Hz give a depth of about 3 at 5 Hz. If no frequency has a depth above 0, hertz and depth
  // stay 0.
  for (double hertz = lowestHz; hertz <= highestHz; hertz += 0.05) {
    const Complex turn = std::polar(1.0, -2 * std::numbers::pi * hertz * seconds);
    Complex phasor = 1, sum = 0;
    for (double level : levels) sum += level * phasor, phasor *= turn;
    const double depth = 2 * std::abs(sum) / n;
    if (depth > strongest.depthDb) strongest = {hertz, depth};
  }
  return strongest;
}

double HarmonicSwingDb(const Rendering& rendering, Span span, double hertz) {
  constexpr std::size_t kFrame = 2048;
  const std::vector<double> window = Hann(kFrame);
  double lowest = 1e9, highest = -1e9;
  for (std::size_t begin = span.begin; begin + kFrame <= span.end; begin += kFrame / 2) {
    std::vector<double> power(kFrame / 2 + 1);
    AddPowerSpectrum(rendering, begin, kFrame, kFrame, window, power);
    // The fundamental's band is ±30% around `hertz`. The upper band starts at 2.5 times `hertz`,
    // below the third harmonic, and runs to half the rate.
    const double fundamental = BandEnergy(power, kFrame, 0.7 * hertz, 1.3 * hertz);
    const double upper = BandEnergy(power, kFrame, 2.5 * hertz, kRate / 2.0);
    const double db = 10 * std::log10((upper + 1e-20) / (fundamental + 1e-20));
    lowest = std::min(lowest, db);
    highest = std::max(highest, db);
  }
  // The figure is the spread of that ratio across frames, so a constant timbre gives 0 however
  // bright it is.
  return highest - lowest;
}

}  // namespace song
