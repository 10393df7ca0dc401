// What the embedded song sounds like as libxmp renders it: its length, its
// headroom, its dynamics, its balance and its stereo field, each measured
// on the rendering, mixed or with only some channels heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "song_rendering.h"

namespace {

using song::Rendering;
using song::RenderWithLibxmp;

constexpr double kSilenceDb = -50;

double Seconds(std::size_t frames) { return static_cast<double>(frames) / song::kRate; }

TEST(SongSound, APassLastsTwoToThreeMinutes) {
  const Rendering song = RenderWithLibxmp();
  const double firstPass = Seconds(song.OrderBegin(1, 1));
  const double loopPass = Seconds(song.OrderBegin(1, 1) - song.OrderBegin(1));
  EXPECT_GE(firstPass, 120.0);
  EXPECT_LE(firstPass, 180.0);
  EXPECT_GE(loopPass, 120.0);
  EXPECT_LE(loopPass, 180.0);
}

TEST(SongSound, PeaksStayBelowMinusOneDecibelFullScale) {
  const Rendering song = RenderWithLibxmp();
  EXPECT_LT(song.PeakDb(0, song.Frames()), -1.0);
}

// After the intro, the lead or the counter melody is heard at least every
// 8 seconds, around the loop too.
TEST(SongSound, TheMelodyIsNeverSilentForMoreThanEightSeconds) {
  const Rendering melody = RenderWithLibxmp({song::kLead, song::kCounter});
  double silent = 0, longest = 0;
  for (const song::Tick& tick : melody.ticks) {
    if (tick.order == 0 && tick.loop == 0) continue;
    silent = melody.RmsDb(tick.begin, tick.end) < kSilenceDb ? silent + Seconds(tick.end - tick.begin) : 0;
    longest = std::max(longest, silent);
  }
  EXPECT_LE(longest, 8.0);
}

TEST(SongSound, TheLastChorusIsAtLeastTwoDecibelsLouderThanTheVerses) {
  const Rendering song = RenderWithLibxmp();
  auto rms = [&](int order) { return song.RmsDb(song.OrderBegin(order), song.OrderEnd(order)); };
  constexpr int kVerses[] = {1, 4};
  constexpr int kLastChorus = 8;
  for (int verse : kVerses) EXPECT_GE(rms(kLastChorus) - rms(verse), 2.0) << "verse in order " << verse;
}

// In both builds the drums grow bar by bar and the riser swells from a
// whisper to a sound that stands out of the mix.
TEST(SongSound, TheBuildsClimb) {
  const Rendering mix = RenderWithLibxmp();
  const Rendering drums = RenderWithLibxmp({song::kDrums});
  const Rendering riser = RenderWithLibxmp({song::kCymbal});
  constexpr int kBuilds[] = {2, 7};
  constexpr std::size_t kBarFrames = 16 * 6 * song::kRate / 50;
  for (int build : kBuilds) {
    const std::size_t begin = drums.OrderBegin(build);
    const std::size_t end = drums.OrderEnd(build);
    double previous = -200;
    for (std::size_t bar = begin; bar + kBarFrames <= end; bar += kBarFrames) {
      const double level = drums.RmsDb(bar, bar + kBarFrames);
      EXPECT_GT(level, previous + 1.0) << "order " << build << ", bar " << (bar - begin) / kBarFrames;
      previous = level;
    }
    // The riser's last half second against the half second it starts with
    // (its sweep spans the last two bars) and against the whole mix.
    const std::size_t half = song::kRate / 2;
    const std::size_t sweep = end - 2 * kBarFrames;
    EXPECT_GE(riser.RmsDb(end - half, end) - riser.RmsDb(sweep, sweep + half), 12.0) << "order " << build;
    EXPECT_GE(riser.RmsDb(end - half, end) - mix.RmsDb(end - half, end), -10.0) << "order " << build;
  }
}

// In the choruses, the drums and the lead are within 3 dB of each other
// while the lead sounds.
TEST(SongSound, DrumsSitWithinThreeDecibelsOfTheLead) {
  const Rendering drums = RenderWithLibxmp({song::kDrums});
  const Rendering lead = RenderWithLibxmp({song::kLead});
  constexpr int kChoruses[] = {3, 5, 8};
  for (int chorus : kChoruses) {
    double drumSum = 0, leadSum = 0;
    for (const song::Tick& tick : lead.ticks) {
      if (tick.order != chorus || tick.loop != 0 || lead.RmsDb(tick.begin, tick.end) < kSilenceDb) continue;
      const double frames = static_cast<double>(tick.end - tick.begin);
      leadSum += std::pow(10, lead.RmsDb(tick.begin, tick.end) / 10) * frames;
      drumSum += std::pow(10, drums.RmsDb(tick.begin, tick.end) / 10) * frames;
    }
    ASSERT_GT(leadSum, 0) << "no lead in order " << chorus;
    EXPECT_NEAR(10 * std::log10(drumSum / leadSum), 0.0, 3.0) << "order " << chorus;
  }
}

TEST(SongSound, LeftAndRightDifferEnoughToSoundWide) {
  const Rendering song = RenderWithLibxmp();
  double lr = 0, ll = 0, rr = 0;
  for (std::size_t i = 0; i + 1 < song.stereo.size(); i += 2) {
    const double left = song.stereo[i], right = song.stereo[i + 1];
    lr += left * right;
    ll += left * left;
    rr += right * right;
  }
  EXPECT_LT(lr / std::sqrt(ll * rr), 0.9);
}

// The half second before the restart and the half second after it are as
// loud as each other: the end leads into the verse, with no drop or jump.
TEST(SongSound, TheLoopJoinsWithoutASeam) {
  const Rendering song = RenderWithLibxmp();
  const std::size_t seam = song.OrderBegin(1, 1);
  const std::size_t half = song::kRate / 2;
  EXPECT_NEAR(song.RmsDb(seam - half, seam), song.RmsDb(seam, seam + half), 3.0);
  EXPECT_GT(song.RmsDb(seam, seam + half), -30.0);
}

}  // namespace
