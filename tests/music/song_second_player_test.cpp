// The song in a second XM player, libopenmpt: it loads, it lasts as long
// as in libxmp, and order by order it is as loud as there, give or take
// one constant gain for the whole song, so nothing in it depends on one
// player's quirks.
#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "assets.h"
#include "song_rendering.h"

namespace {

struct OrderLevel {
  double sumOfSquares = 0;
  std::size_t samples = 0;
  double RmsDb() const { return 10 * std::log10(sumOfSquares / static_cast<double>(samples) + 1e-20); }
};

TEST(SongSecondPlayer, LibopenmptPlaysTheSongAsLongAndAsLoudOrderByOrderAsLibxmp) {
  std::ostringstream log;
  openmpt::module module(SongModule, SongModuleSize, log);
  const song::Rendering reference = song::RenderWithLibxmp();
  const double firstPass = static_cast<double>(reference.OrderBegin(1, 1)) / song::kRate;
  EXPECT_NEAR(module.get_duration_seconds(), firstPass, 0.5);

  // One pass, a tick (20 ms) at a time, each tick counted to its order.
  constexpr std::size_t kTickFrames = song::kRate / 50;
  std::vector<OrderLevel> levels;
  std::vector<float> tick(2 * kTickFrames);
  float peak = 0;
  for (;;) {
    const int order = module.get_current_order();
    const std::size_t frames = module.read_interleaved_stereo(song::kRate, kTickFrames, tick.data());
    if (frames == 0) break;
    if (levels.size() <= static_cast<std::size_t>(order)) levels.resize(static_cast<std::size_t>(order) + 1);
    for (std::size_t i = 0; i < 2 * frames; ++i) {
      levels[order].sumOfSquares += tick[i] * tick[i];
      peak = std::max(peak, std::abs(tick[i]));
    }
    levels[order].samples += 2 * frames;
  }
  ASSERT_EQ(levels.size(), 10u);
  EXPECT_LT(peak, 1.0f) << "clips in libopenmpt";

  std::vector<double> differences;
  for (std::size_t order = 0; order < levels.size(); ++order) {
    const int o = static_cast<int>(order);
    differences.push_back(levels[order].RmsDb() - reference.RmsDb(reference.OrderBegin(o), reference.OrderEnd(o)));
  }
  const auto [low, high] = std::minmax_element(differences.begin(), differences.end());
  EXPECT_LE(*high - *low, 2.0) << "orders " << low - differences.begin() << " and " << high - differences.begin();
}

}  // namespace
