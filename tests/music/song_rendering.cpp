#include "song_rendering.h"

#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "assets.h"

namespace song {

double Rendering::RmsDb(std::size_t begin, std::size_t end) const {
  double sum = 0;
  for (std::size_t i = 2 * begin; i < 2 * end; ++i) sum += (stereo[i] / 32768.0) * (stereo[i] / 32768.0);
  return 10 * std::log10(sum / static_cast<double>(2 * (end - begin)) + 1e-20);
}

double Rendering::PeakDb(std::size_t begin, std::size_t end) const {
  int peak = 0;
  for (std::size_t i = 2 * begin; i < 2 * end; ++i) peak = std::max(peak, std::abs(static_cast<int>(stereo[i])));
  return 20 * std::log10(peak / 32768.0 + 1e-20);
}

std::size_t Rendering::OrderBegin(int order, int loop) const {
  for (const Tick& tick : ticks)
    if (tick.order == order && tick.loop == loop) return tick.begin;
  throw std::out_of_range("order not rendered");
}

std::size_t Rendering::OrderEnd(int order, int loop) const {
  std::size_t end = 0;
  for (const Tick& tick : ticks)
    if (tick.order == order && tick.loop == loop) end = tick.end;
  if (end == 0) throw std::out_of_range("order not rendered");
  return end;
}

Rendering RenderWithLibxmp(const std::set<int>& heard) {
  xmp_context context = xmp_create_context();
  if (xmp_load_module_from_memory(context, SongModule, static_cast<long>(SongModuleSize)) != 0 ||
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
    if (loop == 1 && info.pos >= 2) break;
    const auto* samples = static_cast<const std::int16_t*>(info.buffer);
    const std::size_t begin = rendering.Frames();
    rendering.stereo.insert(rendering.stereo.end(), samples, samples + info.buffer_size / 2);
    rendering.ticks.push_back({info.pos, info.row, loop, begin, rendering.Frames()});
  }
  xmp_end_player(context);
  xmp_release_module(context);
  xmp_free_context(context);
  return rendering;
}

}  // namespace song
