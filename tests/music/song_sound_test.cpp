// What the embedded song sounds like as libxmp renders it: its length, its
// headroom, its dynamics and arrivals, its balance, its stereo field, its
// air and its vibrato, each measured on the rendering, mixed or with only
// some channels heard (the lead's own figures: song_lead_test.cpp).
// Loudness is K-weighted, as a listener's meter weighs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "assets.h"

#include "song_figures.h"
#include "song_layout.h"
#include "song_rendering.h"
#include "xm_file.h"

namespace {

using song::Rendering;
using song::RenderWithLibxmp;

constexpr double kSilenceDb = -50;
constexpr std::size_t kHalfSecond = song::kRate / 2;
constexpr std::size_t kBeatFrames = 4 * 6 * song::kRate / 50;  // four rows of six 20 ms ticks
constexpr double kTickSeconds = 0.02;
constexpr int kVerse = song::kVerses[0];
using song::kBreakdown;
using song::kChoruses;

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

// Over the ticks of an order where the lead and `other` both sound, how
// much louder `other` is than the lead, in LU; nothing when they never
// sound together.
std::optional<double> AgainstTheLead(const Rendering& lead, const Rendering& other, int order) {
  double leadSum = 0, otherSum = 0;
  for (const song::Tick& tick : lead.ticks) {
    if (tick.order != order || tick.loop != 0 || lead.RmsDb(tick.begin, tick.end) < kSilenceDb ||
        other.RmsDb(tick.begin, tick.end) < kSilenceDb)
      continue;
    leadSum += std::pow(10, lead.Lufs(tick.begin, tick.end) / 10);
    otherSum += std::pow(10, other.Lufs(tick.begin, tick.end) / 10);
  }
  if (leadSum == 0) return std::nullopt;
  return 10 * std::log10(otherSum / leadSum);
}

// The lead is on top: at least 2 LU over the bass wherever both sound,
// and the drums within 3 LU of it, order by order.
TEST(SongSound, TheLeadSitsOverTheBassWithTheDrumsNearIt) {
  struct Case {
    int channel;
    double lowest, highest;  // LU against the lead
  };
  const Rendering lead = RenderWithLibxmp({song::kLead});
  for (const Case& c : {Case{song::kBass, -100, -2}, Case{song::kDrums, -3, 3}}) {
    const Rendering other = RenderWithLibxmp({c.channel});
    int orders = 0;
    for (int order = 0; order < 10; ++order) {
      const std::optional<double> difference = AgainstTheLead(lead, other, order);
      if (!difference) continue;
      ++orders;
      EXPECT_GE(*difference, c.lowest) << "channel " << c.channel << ", order " << order;
      EXPECT_LE(*difference, c.highest) << "channel " << c.channel << ", order " << order;
    }
    EXPECT_GE(orders, 8) << "channel " << c.channel;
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

// The half second before the restart and the half second after it are
// within 1 LU of each other, and so are the two seconds either side: the
// end leads into the verse, with no drop or jump.
TEST(SongSound, TheLoopJoinsWithoutASeam) {
  const Rendering song = RenderWithLibxmp();
  for (double seconds : {0.5, 2.0}) EXPECT_NEAR(song::SeamDifference(song, seconds), 0.0, 1.0) << seconds << " s";
  const std::size_t seam = song.OrderBegin(1, 1);
  EXPECT_GT(song.RmsDb(seam, seam + kHalfSecond), -30.0);
}

// The song begins: its first half second is no whisper.
TEST(SongSound, TheFirstHalfSecondIsAtLeastMinus26Lufs) {
  const Rendering song = RenderWithLibxmp();
  EXPECT_GE(song.Lufs(0, kHalfSecond), -26.0);
}

// Every order is as loud on the left as on the right, within 1 dB
// (K-weighted): the field is balanced, not lopsided.
TEST(SongSound, LeftAndRightAreWithinOneDecibelInEveryOrder) {
  const Rendering song = RenderWithLibxmp();
  for (int order = 0; order < song::kOrders; ++order)
    EXPECT_NEAR(song::SideBalanceDb(song, song::OrderSpan(song, order)), 0.0, 1.0) << "order " << order;
}

// In the choruses the drums drive: within 2 LU of the lead over the
// 100 ms blocks where both sound (gating tick by tick, as
// TheLeadSitsOverTheBassWithTheDrumsNearIt does, counts only the drums'
// hits and flatters them).
TEST(SongSound, TheChorusDrumsAreWithinTwoLuOfTheLeadInBlocksOfATenthOfASecond) {
  const Rendering lead = RenderWithLibxmp({song::kLead});
  const Rendering drums = RenderWithLibxmp({song::kDrums});
  for (int chorus : kChoruses)
    EXPECT_NEAR(song::BlockGatedDifference(lead, drums, song::OrderSpan(lead, chorus), song::Milliseconds(100)), 0.0,
                2.0)
        << "order " << chorus;
}

// The choruses have air: at least -18 dB of their energy lies between 5
// and 10 kHz.
TEST(SongSound, TheChorusesHaveAirBetweenFiveAndTenKilohertz) {
  const Rendering song = RenderWithLibxmp();
  for (int chorus : kChoruses)
    EXPECT_GE(song::BandShareDb(song, song::OrderSpan(song, chorus), 5000, 10000), -18.0) << "order " << chorus;
}

// Into each chorus and into the verse the music arrives: the half second
// after the change is at least 2 LU louder than the half second before.
TEST(SongSound, EachArrivalLifts) {
  const Rendering song = RenderWithLibxmp();
  for (int order : {kVerse, kChoruses[0], kChoruses[1], kChoruses[2]}) {
    const std::size_t change = song.OrderBegin(order);
    EXPECT_GE(song.Lufs(change, change + kHalfSecond) - song.Lufs(change - kHalfSecond, change), 2.0)
        << "into order " << order;
  }
}

// Every crash is heard on its beat: no more than 6 LU under the rest of
// the mix over that beat.
TEST(SongSound, EachCrashStandsOutOnItsBeat) {
  const xm::Module module = xm::Read(SongModule, SongModuleSize);
  const Rendering crash = RenderWithLibxmp({song::kCymbal});
  const Rendering rest = RenderWithLibxmp(
      {song::kDrums, song::kHats, song::kBass, song::kLead, song::kCounter, song::kPad, song::kArpeggio});
  const int crashNumber = module.InstrumentNamed("crash");
  int hits = 0;
  for (const song::Tick& tick : crash.ticks) {
    if (tick.tickOfRow != 0 ||
        module.patterns[module.orders[tick.order]].At(tick.row, song::kCymbal).instrument != crashNumber)
      continue;
    ++hits;
    const std::size_t end = tick.begin + kBeatFrames;
    EXPECT_GE(crash.Lufs(tick.begin, end) - rest.Lufs(tick.begin, end), -6.0)
        << "order " << tick.order << ", row " << tick.row << ", pass " << tick.loop;
  }
  EXPECT_GE(hits, 4);
}

// The breakdown breaks down: at least 3 LU under every chorus.
TEST(SongSound, TheBreakdownIsAtLeastThreeLuUnderTheChoruses) {
  const Rendering song = RenderWithLibxmp();
  auto lufs = [&](int order) { return song.Lufs(song.OrderBegin(order), song.OrderEnd(order)); };
  for (int chorus : kChoruses) EXPECT_LE(lufs(kBreakdown) - lufs(chorus), -3.0) << "chorus in order " << chorus;
}

// Where a frequency near `hertz` peaks in frames [begin, end) of the
// rendering's left plus right, in cents from `hertz`: the maximum of the
// Hann-windowed spectrum, searched within 80 cents each way.
double CentsOff(const Rendering& rendering, std::size_t begin, std::size_t end, double hertz) {
  const std::size_t n = end - begin;
  std::vector<double> windowed(n);
  for (std::size_t i = 0; i < n; ++i)
    windowed[i] = (0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (n - 1))) *
                  (rendering.stereo[2 * (begin + i)] + rendering.stereo[2 * (begin + i) + 1]);
  // One turn of the phasor per sample, by multiplying: a sine and cosine
  // per sample would take minutes under an emulator.
  auto magnitude = [&](double cents) {
    const double step = 2 * std::numbers::pi * hertz * std::pow(2.0, cents / 1200) / song::kRate;
    const std::complex<double> turn = std::polar(1.0, -step);
    std::complex<double> phasor = 1, sum = 0;
    for (std::size_t i = 0; i < n; ++i, phasor *= turn) sum += windowed[i] * phasor;
    return std::abs(sum);
  };
  double best = 0, bestMagnitude = 0;
  auto consider = [&](double cents) {
    const double m = magnitude(cents);
    if (m > bestMagnitude) best = cents, bestMagnitude = m;
  };
  for (double cents = -80; cents <= 80; cents += 2) consider(cents);
  for (double step : {0.5, 0.1}) {
    const double around = best;
    for (int k = -4; k <= 4; ++k) consider(around + k * step);
  }
  return best;
}

// The lead's vibrato, measured tick by tick (libxmp moves the pitch once
// a tick) on every held note that has it for half a second or more: 5 to
// 6 swings a second, 10 to 25 cents either way.
TEST(SongSound, TheLeadsVibratoIsFiveToSixHertzTenToTwentyFiveCentsWide) {
  const xm::Module module = xm::Read(SongModule, SongModuleSize);
  const Rendering lead = RenderWithLibxmp({song::kLead});
  struct Held {
    int note = 0;
    std::vector<const song::Tick*> ticks;
  };
  std::vector<Held> notes;
  int note = 0;
  bool glided = false;
  for (const song::Tick& tick : lead.ticks) {
    if (tick.loop != 0) break;
    const xm::Cell& cell = module.patterns[module.orders[tick.order]].At(tick.row, song::kLead);
    if (tick.tickOfRow == 0 && cell.note != 0) {
      note = cell.note == 97 ? 0 : cell.note;
      glided = cell.effect == 0x3;
      notes.push_back({});
    }
    if (note != 0 && !glided && cell.effect == 0x4) {
      notes.back().note = note;
      notes.back().ticks.push_back(&tick);
    }
  }
  int measured = 0;
  for (const Held& held : notes) {
    if (held.ticks.size() < 25) continue;
    ++measured;
    const double hertz = 440 * std::pow(2.0, (held.note - 58) / 12.0);
    std::vector<double> cents;
    for (const song::Tick* tick : held.ticks) cents.push_back(CentsOff(lead, tick->begin, tick->end, hertz));
    const auto [low, high] = std::minmax_element(cents.begin(), cents.end());
    const double mean = std::accumulate(cents.begin(), cents.end(), 0.0) / static_cast<double>(cents.size());
    // The swing's rate: where the spectrum of the pitch curve peaks, 2 to
    // 10 Hz (counting crossings of the middle miscounts on the few cents of
    // measuring noise).
    double hertzOfSwing = 0, strongest = 0;
    for (double rate = 2; rate <= 10; rate += 0.01) {
      const std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi * rate * kTickSeconds);
      std::complex<double> phasor = 1, sum = 0;
      for (std::size_t i = 0; i < cents.size(); ++i, phasor *= turn) sum += (cents[i] - mean) * phasor;
      if (std::abs(sum) > strongest) hertzOfSwing = rate, strongest = std::abs(sum);
    }
    const std::string where = "note " + std::to_string(held.note) + " in order " +
                              std::to_string(held.ticks.front()->order) + " row " +
                              std::to_string(held.ticks.front()->row);
    EXPECT_GE(hertzOfSwing, 5.0) << where;
    EXPECT_LE(hertzOfSwing, 6.0) << where;
    EXPECT_GE((*high - *low) / 2, 10.0) << where;
    EXPECT_LE((*high - *low) / 2, 25.0) << where;
  }
  EXPECT_GE(measured, 6);
}

}  // namespace
