/*
 * Renders a module through libxmp into interleaved 16-bit stereo and measures it. RenderWithLibxmp
 * plays frame by frame and logs a Tick for each frame, giving its order, row, pass and the span of
 * output frames it produced. It then runs the whole buffer once through KWeighted. The Rendering
 * methods turn order, row and pass into frame ranges through those ticks, and report RMS, peak or
 * K-weighted loudness over a range.
 */
#include "song_rendering.h"

#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <stdexcept>

#include "assets.h"

namespace song {

namespace {

// One biquad section, a1 and a2 with the sign of y[n] = b.x - a.y.
struct Biquad {
  // Filter coefficients, already divided by a0, so the leading output coefficient is 1.
  double b0, b1, b2, a1, a2;
  // The last two inputs and outputs; they persist between Next calls, so one Biquad must see one
  // signal in order.
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Next(double x) {
    // Direct form I: the delayed values are shifted only after y is computed, since y needs the
    // old ones.
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The K-weighting of loudness meters, its two stages made for our rate
// from their analogue corner, gain and Q: a +4 dB shelf above about
// 1.7 kHz (the head) and a high-pass at 38 Hz.
Biquad Shelf() {
  // Bilinear transform with prewarping: k = tan(pi f / rate) puts the digital corner exactly at
  // the analogue one.
  const double k = std::tan(std::numbers::pi * 1681.974450955533 / kRate);
  const double q = 0.7071752369554196;
  const double vh = std::pow(10.0, 3.999843853973347 / 20);
  const double vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad HighPass() {
  const double k = std::tan(std::numbers::pi * 38.13547087602444 / kRate);
  const double q = 0.5003270373238773;
  const double a0 = 1 + k / q + k * k;
  // The numerator 1, -2, 1 puts a double zero at DC, which gives the high-pass its zero gain at 0
  // Hz.
  return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

}  // namespace

std::vector<float> KWeighted(const std::vector<std::int16_t>& stereo) {
  std::vector<float> weighted(stereo.size());
  for (std::size_t channel = 0; channel < 2; ++channel) {
    // Each side gets fresh filters, so the left side's state never leaks into the right. Stepping
    // by 2 from `channel` visits only that side.
    Biquad shelf = Shelf(), highPass = HighPass();
    for (std::size_t i = channel; i < stereo.size(); i += 2)
      weighted[i] = static_cast<float>(highPass.Next(shelf.Next(stereo[i] / 32768.0)));
  }
  return weighted;
}

std::span<const unsigned char> EmbeddedSong() { return {SongModule, SongModuleSize}; }

double Rendering::RmsDb(std::size_t begin, std::size_t end) const {
  double sum = 0;
  // Frames are doubled into sample indices. The division by 2*(end-begin) averages both sides
  // together. The 1e-20 keeps an all-silent range finite, near -200 dB, rather than giving
  // log10(0).
  for (std::size_t i = 2 * begin; i < 2 * end; ++i) sum += (stereo[i] / 32768.0) * (stereo[i] / 32768.0);
  return 10 * std::log10(sum / static_cast<double>(2 * (end - begin)) + 1e-20);
}

double Rendering::PeakDb(std::size_t begin, std::size_t end) const {
  int peak = 0;
  // Widening to int before abs lets -32768 give 32768, so a full-scale sample reads 0 dBFS; 16384
  // reads about -6 dB.
  for (std::size_t i = 2 * begin; i < 2 * end; ++i) peak = std::max(peak, std::abs(static_cast<int>(stereo[i])));
  return 20 * std::log10(peak / 32768.0 + 1e-20);
}

double Rendering::Lufs(std::size_t begin, std::size_t end) const {
  double sum = 0;
  for (std::size_t i = 2 * begin; i < 2 * end; ++i) sum += static_cast<double>(weighted[i]) * weighted[i];
  // Dividing by frames, not samples, sums the left and right mean squares, as the loudness formula
  // in the header asks.
  return -0.691 + 10 * std::log10(sum / static_cast<double>(end - begin) + 1e-20);
}

std::size_t Rendering::OrderBegin(int order, int loop) const {
  // Ticks are stored in play order, so the first match is the order's first frame.
  for (const Tick& tick : ticks)
    if (tick.order == order && tick.loop == loop) return tick.begin;
  throw std::out_of_range("order not rendered");
}

std::size_t Rendering::OrderEnd(int order, int loop) const {
  std::size_t end = 0;
  // Keeps overwriting, so the last matching tick gives the end; 0 means nothing matched.
  for (const Tick& tick : ticks)
    if (tick.order == order && tick.loop == loop) end = tick.end;
  if (end == 0) throw std::out_of_range("order not rendered");
  return end;
}

std::size_t Rendering::RowBegin(int order, int row, int loop) const {
  for (const Tick& tick : ticks)
    if (tick.order == order && tick.row == row && tick.loop == loop) return tick.begin;
  throw std::out_of_range("row not rendered");
}

Rendering RenderWithLibxmp(const std::set<int>& heard, std::span<const unsigned char> module) {
  xmp_context context = xmp_create_context();
  if (xmp_load_module_from_memory(context, module.data(), static_cast<long>(module.size())) != 0 ||
      xmp_start_player(context, kRate, 0) != 0) {
    xmp_free_context(context);
    throw std::runtime_error("libxmp does not play the song");
  }
  if (!heard.empty())
    for (int channel = 0; channel < kChannels; ++channel) xmp_channel_mute(context, channel, heard.contains(channel) ? 0 : 1);
  Rendering rendering;
  for (;;) {
    if (xmp_play_frame(context) != 0) break;
    xmp_frame_info info;
    xmp_get_frame_info(context, &info);
    const int loop = info.loop_count > 0 ? 1 : 0;
    // Once libxmp reports a restart, rendering stops on reaching order 2. The buffer thus holds
    // the first pass plus the replayed order 1.
    if (loop == 1 && info.pos >= 2) break;
    const auto* samples = static_cast<const std::int16_t*>(info.buffer);
    const std::size_t begin = rendering.Frames();
    // buffer_size counts bytes, so halving it gives the number of 16-bit samples.
    rendering.stereo.insert(rendering.stereo.end(), samples, samples + info.buffer_size / 2);
    rendering.ticks.push_back({info.pos, info.row, info.frame, loop, begin, rendering.Frames()});
  }
  xmp_end_player(context);
  xmp_release_module(context);
  xmp_free_context(context);
  rendering.weighted = KWeighted(rendering.stereo);
  return rendering;
}

}  // namespace song
