// The song in a second XM player, libopenmpt: it loads, it lasts as long
// as in libxmp, and order by order it is as loud as there, give or take
// one constant gain for the whole song, so nothing in it depends on one
// player's quirks; its loop joins as well there; and its crash and snare
// reach up into the air, measured through libopenmpt, which adds less
// above a sample's own top than libxmp does (a snare sampled at 11 kHz:
// 3.3% of its energy above 5 kHz there, 4.7% in libxmp).
#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "assets.h"
#include "second_player_rendering.h"
#include "song_figures.h"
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

// The seconds before the restart and after it are within 1 LU of each
// other here too, over half a second and over two.
TEST(SongSecondPlayer, TheLoopJoinsWithoutASeamInLibopenmpt) {
  const song::Rendering song = song::RenderWithLibopenmpt();
  for (double seconds : {0.5, 2.0}) EXPECT_NEAR(song::SeamDifference(song, seconds), 0.0, 1.0) << seconds << " s";
}

// Crash and snare have sizzle: at least 15% of the energy of their hits
// (each from its row to the next note on its channel, at most the
// crash's first two seconds and the snare's first 0.3 s, a little more
// than each sample lasts) lies above 5 kHz.
TEST(SongSecondPlayer, CrashAndSnareHaveFifteenPercentOfTheirEnergyAboveFiveKilohertz) {
  struct Case {
    const char* instrument;
    int channel;
    double longestSeconds;
  };
  const xm::Module module = xm::Read(SongModule, SongModuleSize);
  for (const Case& c : {Case{"crash", song::kCymbal, 2.0}, Case{"snare", song::kDrums, 0.3}}) {
    const song::Rendering rendering = song::RenderWithLibopenmpt({c.channel});
    const std::vector<song::Span> hits = song::StruckSpans(module, rendering, c.channel, c.instrument, c.longestSeconds);
    EXPECT_GE(hits.size(), 4u) << c.instrument;
    EXPECT_GE(song::ShareAbove(rendering, hits, 5000), 0.15) << c.instrument;
  }
}

}  // namespace
