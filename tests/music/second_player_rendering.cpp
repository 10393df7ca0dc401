#include "second_player_rendering.h"

#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>

#include <sstream>
#include <stdexcept>

namespace song {

Rendering RenderWithLibopenmpt(const std::set<int>& heard, std::span<const unsigned char> bytes) {
  std::ostringstream log;
  openmpt::module_ext module(bytes.data(), bytes.size(), log);
  // Once more after the first pass: the restart is part of the rendering.
  module.set_repeat_count(1);
  // No dither on the 16-bit output: it is random, and the same song must
  // measure the same every time.
  module.ctl_set_integer("dither", 0);
  if (!heard.empty()) {
    auto* interactive = static_cast<openmpt::ext::interactive*>(module.get_interface(openmpt::ext::interactive_id));
    if (interactive == nullptr) throw std::runtime_error("libopenmpt cannot mute channels");
    for (int channel = 0; channel < module.get_num_channels(); ++channel)
      interactive->set_channel_mute_status(channel, !heard.contains(channel));
  }
  constexpr std::size_t kTickFrames = kRate / 50;
  Rendering rendering;
  std::vector<std::int16_t> tick(2 * kTickFrames);
  int loop = 0, lastOrder = -1, lastRow = -1, tickOfRow = 0;
  for (;;) {
    // libopenmpt's position is that of the tick it rendered last.
    const std::size_t frames = module.read_interleaved_stereo(kRate, kTickFrames, tick.data());
    if (frames == 0) break;
    const int order = module.get_current_order();
    const int row = module.get_current_row();
    if (order < lastOrder) loop = 1;
    if (loop == 1 && order >= 2) break;
    tickOfRow = order == lastOrder && row == lastRow ? tickOfRow + 1 : 0;
    lastOrder = order;
    lastRow = row;
    const std::size_t begin = rendering.Frames();
    rendering.stereo.insert(rendering.stereo.end(), tick.begin(), tick.begin() + static_cast<std::ptrdiff_t>(2 * frames));
    rendering.ticks.push_back({order, row, tickOfRow, loop, begin, rendering.Frames()});
  }
  rendering.weighted = KWeighted(rendering.stereo);
  return rendering;
}

}  // namespace song
