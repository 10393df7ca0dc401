// The embedded soundtrack has the shape the intro was made for, and none of
// the faults a listener once found in it, read by a small XM reader of our
// own (so the check does not trust the composer or the player).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "assets.h"
#include "song_layout.h"
#include "song_score.h"
#include "xm_file.h"

namespace {

using song::ChannelsOf;
using song::kChoruses;
using song::kRowsPerBar;
constexpr int kLeadChannel = 4;

xm::Module Song() { return xm::Read(SongModule, SongModuleSize); }

TEST(SongModule, HasTheShapeOfTheIntrosSoundtrack) {
  const xm::Module song = Song();
  EXPECT_EQ(song.signature, "Extended Module: ");
  EXPECT_EQ(song.marker, 0x1A);
  EXPECT_EQ(song.version, 0x0104);
  EXPECT_EQ(song.headerSize, 276);
  EXPECT_EQ(song.restart, 1);
  EXPECT_EQ(song.channels, 8);
  EXPECT_EQ(song.flags & 1, 1) << "linear frequency table";
  EXPECT_EQ(song.tempo, 6);
  EXPECT_EQ(song.bpm, 125);

  const std::vector<int> inOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(song.orders, inOrder);
  std::vector<int> rows;
  for (const xm::Pattern& pattern : song.patterns) rows.push_back(pattern.rows);
  const std::vector<int> expectedRows = {64, 128, 64, 128, 128, 128, 128, 64, 128, 128};
  EXPECT_EQ(rows, expectedRows);

  ASSERT_EQ(song.instruments.size(), 24u);
  int withSample = 0, emptySamples = 0, withoutSample = 0, sixteenBit = 0;
  for (const xm::Instrument& instrument : song.instruments) {
    withoutSample += instrument.samples.empty();
    withSample += instrument.samples.size() == 1;
    for (const xm::Sample& sample : instrument.samples) {
      emptySamples += sample.data.empty();
      sixteenBit += sample.sixteenBit;
    }
  }
  EXPECT_EQ(withSample, 19);
  EXPECT_EQ(emptySamples, 3);
  EXPECT_EQ(withoutSample, 5);
  EXPECT_EQ(sixteenBit, 0);
}

TEST(SongModule, FitsInNinetySixKilobytesWithNothingAfterTheLastInstrument) {
  const xm::Module song = Song();
  EXPECT_EQ(song.end, SongModuleSize);
  EXPECT_LE(SongModuleSize, 96u * 1024);
}

// Two orders alike on every channel (or all but one) are a repeat the
// listener hears as the song marking time. Shorter orders are compared
// with every bar-aligned stretch of the longer ones.
TEST(SongModule, NoTwoOrdersAreAlikeOnMoreThanAllButTwoChannels) {
  const xm::Module song = Song();
  for (std::size_t a = 0; a < song.orders.size(); ++a)
    for (std::size_t b = 0; b < song.orders.size(); ++b) {
      if (a == b) continue;
      const xm::Pattern& shorter = song.patterns[song.orders[a]];
      const xm::Pattern& longer = song.patterns[song.orders[b]];
      if (shorter.rows > longer.rows || (shorter.rows == longer.rows && a > b)) continue;
      for (int offset = 0; offset + shorter.rows <= longer.rows; offset += kRowsPerBar) {
        int alike = 0;
        for (int channel = 0; channel < song.channels; ++channel) {
          bool same = true;
          for (int row = 0; row < shorter.rows && same; ++row)
            same = shorter.At(row, channel) == longer.At(offset + row, channel);
          alike += same;
        }
        EXPECT_LE(alike, song.channels - 2)
            << "order " << a << " is order " << b << " from row " << offset << " on " << alike << " channels";
      }
    }
}

// The DFT of a loop: bin k holds the partial of k cycles per loop.
std::vector<double> LoopSpectrum(const xm::Sample& sample) {
  const std::size_t n = sample.loopLength;
  std::vector<double> magnitude(n / 2);
  for (std::size_t k = 1; k < n / 2; ++k) {
    std::complex<double> sum = 0;
    for (std::size_t i = 0; i < n; ++i)
      sum += static_cast<double>(sample.data[sample.loopStart + i]) *
             std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(k * i % n) / static_cast<double>(n));
    magnitude[k] = std::abs(sum);
  }
  return magnitude;
}

// A looped sample is a tone when a few partials hold nearly all of its
// energy, and noise otherwise. A tone's fundamental and every strong
// partial up to its octave (the tones of a chord; a detuned twin) must sit
// within 10 cents of the equal-tempered scale on A = 440 Hz; noise must
// loop no faster than every half second, or it flutters.
TEST(SongModule, TonesAreEqualTemperedAndNoiseLoopsLastHalfASecond) {
  const xm::Module song = Song();
  int tones = 0, noises = 0;
  for (const xm::Instrument& instrument : song.instruments)
    for (const xm::Sample& sample : instrument.samples) {
      if (sample.loopLength == 0) continue;
      const std::vector<double> magnitude = LoopSpectrum(sample);
      std::vector<double> energy;
      for (double m : magnitude) energy.push_back(m * m);
      const double total = std::accumulate(energy.begin(), energy.end(), 0.0);
      std::sort(energy.rbegin(), energy.rend());
      const double strongest = std::accumulate(energy.begin(), energy.begin() + std::min<std::size_t>(32, energy.size()), 0.0);
      if (strongest < 0.9 * total) {
        ++noises;
        EXPECT_GE(sample.loopLength / sample.C4Rate(), 0.5) << instrument.name << ": a noise loop this short flutters";
        continue;
      }
      ++tones;
      const double peak = *std::max_element(magnitude.begin(), magnitude.end());
      std::size_t fundamental = 1;
      while (magnitude[fundamental] < 0.25 * peak) ++fundamental;
      for (std::size_t k = fundamental; k <= 2 * fundamental && k < magnitude.size(); ++k) {
        if (magnitude[k] < 0.25 * peak) continue;
        const double hertz = static_cast<double>(k) * sample.C4Rate() / static_cast<double>(sample.loopLength);
        const double cents = 1200 * std::log2(hertz / 440.0);
        EXPECT_LE(std::abs(cents - 100 * std::round(cents / 100)), 10.0)
            << instrument.name << ": a partial at " << hertz << " Hz (" << k << " cycles a loop)";
      }
    }
  EXPECT_GE(tones, 6);
  EXPECT_GE(noises, 1);
}

// Closed and open hats share one channel that nothing else uses, so the
// next closed hat cuts an open one and no crash is cut by a hat; the open
// hat and the crash are one-shots that die away by themselves.
TEST(SongModule, HatsHaveAChannelOfTheirOwnAndCymbalsRingOut) {
  const xm::Module song = Song();
  const std::set<int> hats = ChannelsOf(song, "closed hat");
  ASSERT_EQ(hats.size(), 1u);
  EXPECT_EQ(ChannelsOf(song, "open hat"), hats);
  for (const xm::Instrument& instrument : song.instruments) {
    if (instrument.name == "closed hat" || instrument.name == "open hat") continue;
    for (int channel : ChannelsOf(song, instrument.name))
      EXPECT_FALSE(hats.contains(channel)) << instrument.name << " plays on the hats' channel";
  }
  for (const char* oneShot : {"open hat", "crash"}) {
    const xm::Instrument& instrument = song.instruments[song.InstrumentNamed(oneShot) - 1];
    ASSERT_EQ(instrument.samples.size(), 1u) << oneShot;
    EXPECT_EQ(instrument.samples[0].loopType, 0) << oneShot;
  }
  // The crash lasts a second and a half and still rings at its end: its
  // last half second within 20 dB of its first.
  const xm::Sample& crash = song.instruments[song.InstrumentNamed("crash") - 1].samples[0];
  EXPECT_GE(crash.data.size() / crash.C4Rate(), 1.5);
  auto rmsDb = [&](double from, double to) {
    const auto begin = static_cast<std::size_t>(from * crash.C4Rate());
    const auto end = std::min(crash.data.size(), static_cast<std::size_t>(to * crash.C4Rate()));
    double sum = 0;
    for (std::size_t i = begin; i < end; ++i) sum += static_cast<double>(crash.data[i]) * crash.data[i];
    return 10 * std::log10(sum / static_cast<double>(std::max<std::size_t>(end - begin, 1)) + 1e-20);
  };
  EXPECT_GE(rmsDb(1.0, 1.5) - rmsDb(0.0, 0.5), -20.0);
}

// The lead glides into notes (3xx) and sings held ones with vibrato (4xy).
TEST(SongModule, TheLeadGlidesAndHasVibrato) {
  const xm::Module song = Song();
  const std::set<int> lead = ChannelsOf(song, "lead");
  ASSERT_EQ(lead.size(), 1u);
  int glides = 0, vibratos = 0;
  for (const xm::Pattern& pattern : song.patterns)
    for (int row = 0; row < pattern.rows; ++row) {
      const xm::Cell& cell = pattern.At(row, *lead.begin());
      glides += cell.effect == 0x3 && cell.parameter != 0;
      vibratos += cell.effect == 0x4 && cell.parameter != 0;
    }
  EXPECT_GE(glides, 10);
  EXPECT_GE(vibratos, 50);
}

// The melodic voices (the lead's channel, and every channel the counter
// voice plays on) never sound a semitone or a tone apart: a second between
// two lines rubs, where a third or a sixth sings. Notes ring from their row
// until a key off or the next note on their channel, across orders too.
// The lead's echo is the lead itself a moment late, not a second line: it
// may move on from the lead's last note as the lead does, but must not rub
// against any other voice.
TEST(SongModule, TheMelodicVoicesNeverRubASecondApart) {
  const xm::Module song = Song();
  std::set<int> voices = ChannelsOf(song, "lead");
  const std::set<int> counter = ChannelsOf(song, "counter");
  voices.insert(counter.begin(), counter.end());
  ASSERT_GE(voices.size(), 2u);
  const int echo = song.InstrumentNamed("lead echo");
  std::vector<int> sounding(static_cast<std::size_t>(song.channels), 0);
  std::vector<int> struckBy(static_cast<std::size_t>(song.channels), 0);
  std::vector<std::string> rubs;
  for (std::size_t order = 0; order < song.orders.size(); ++order) {
    const xm::Pattern& pattern = song.patterns[song.orders[order]];
    for (int row = 0; row < pattern.rows; ++row) {
      for (int channel : voices) {
        const xm::Cell& cell = pattern.At(row, channel);
        if (cell.note == 97) sounding[channel] = 0;
        else if (cell.note != 0) sounding[channel] = cell.note;
        if (cell.instrument != 0) struckBy[channel] = cell.instrument;
      }
      auto echoesTheLead = [&](int a, int b) {
        return (a == kLeadChannel && struckBy[b] == echo) || (b == kLeadChannel && struckBy[a] == echo);
      };
      for (int a : voices)
        for (int b : voices) {
          const int interval = std::abs(sounding[a] - sounding[b]);
          if (a < b && sounding[a] && sounding[b] && interval >= 1 && interval <= 2 && !echoesTheLead(a, b))
            rubs.push_back("order " + std::to_string(order) + " row " + std::to_string(row) + " channels " +
                           std::to_string(a) + "/" + std::to_string(b));
        }
    }
  }
  EXPECT_TRUE(rubs.empty()) << rubs.size() << " rows, the first " << (rubs.empty() ? "" : rubs.front());
}

// The rows of a bar on which notes start (key offs are no notes).
std::set<int> Onsets(const xm::Pattern& pattern, int channel, int bar) {
  std::set<int> rows;
  for (int row = 0; row < kRowsPerBar; ++row) {
    const int note = pattern.At(bar * kRowsPerBar + row, channel).note;
    if (note >= 1 && note <= 96) rows.insert(row);
  }
  return rows;
}

// The hook opens with a rhythm of its own, 2+3+3+2+2+2 sixteenths after a
// two-row rest. The choruses' lead plays it and the bells of the intro and
// the breakdown quote it; no other bar of the song plays it on any
// channel: not the verses, the builds or the outro.
TEST(SongModule, TheHooksRhythmIsHeardOnlyInTheChorusesAndItsQuotes) {
  const xm::Module song = Song();
  const std::set<int> hook = {2, 4, 7, 10, 12, 14};
  for (std::size_t order = 0; order < song.orders.size(); ++order) {
    const xm::Pattern& pattern = song.patterns[song.orders[order]];
    const bool chorus = std::ranges::find(kChoruses, static_cast<int>(order)) != std::end(kChoruses);
    if (chorus) {
      EXPECT_EQ(Onsets(pattern, kLeadChannel, 0), hook) << "order " << order;
      continue;
    }
    if (static_cast<int>(order) == song::kIntro || static_cast<int>(order) == song::kBreakdown) continue;
    for (int channel = 0; channel < song.channels; ++channel)
      for (int bar = 0; bar < pattern.rows / kRowsPerBar; ++bar)
        EXPECT_NE(Onsets(pattern, channel, bar), hook) << "order " << order << ", channel " << channel << ", bar " << bar;
  }
}

// The hook's first bar, its pitches and its rhythm, is heard early: whole
// by 8 seconds (it once waited 31 s for the first chorus); again in the
// breakdown, at its own pitches; eight times a pass or more, transposed or
// not; and never in a verse.
TEST(SongModule, TheHooksFirstBarIsHeardByEightSecondsAndEightTimesAPass) {
  const std::vector<song::Statement> statements = song::HookStatements(Song());
  double firstEnds = 1e9;
  bool inTheBreakdown = false;
  for (const song::Statement& s : statements) {
    if (s.transposition == 0) firstEnds = std::min(firstEnds, s.ends);
    inTheBreakdown = inTheBreakdown || (s.order == song::kBreakdown && s.transposition == 0);
    for (int verse : song::kVerses) EXPECT_NE(s.order, verse) << "channel " << s.channel << ", bar " << s.bar;
  }
  EXPECT_LE(firstEnds, 8.0);
  EXPECT_TRUE(inTheBreakdown);
  EXPECT_GE(statements.size(), 8u);
}

// The chorus rises: its lead sits at least 3 semitones higher on average
// than in the verse before it, and no lower than in the build that leads
// into it (time-weighted over the rows the lead sounds).
TEST(SongModule, TheChorusLeadSitsAboveTheVerseAndTheBuild) {
  struct Case {
    int chorus, verse, build;  // build -1: none before this chorus
  };
  const xm::Module song = Song();
  const int lead = song.InstrumentNamed("lead");
  auto mean = [&](int order) { return song::MeanPitch(song, kLeadChannel, order, lead); };
  using song::kBuilds, song::kVerses;
  for (const Case& c : {Case{kChoruses[0], kVerses[0], kBuilds[0]}, Case{kChoruses[1], kVerses[1], -1},
                        Case{kChoruses[2], kVerses[1], kBuilds[1]}}) {
    EXPECT_GE(mean(c.chorus) - mean(c.verse), 3.0) << "chorus " << c.chorus << " over verse " << c.verse;
    if (c.build >= 0) {
      EXPECT_GE(mean(c.chorus), mean(c.build)) << "chorus " << c.chorus << " over build " << c.build;
    }
  }
}

// In every chorus the lead carries each four-bar phrase of the hook to its
// end, resting no longer than a beat at a time, and holds the phrase's
// highest note for half a bar or more.
TEST(SongModule, TheLeadCarriesEachHookPhraseToAHeldHighNote) {
  const xm::Module song = Song();
  constexpr int kPhraseRows = 4 * kRowsPerBar;
  for (int order : kChoruses) {
    const xm::Pattern& pattern = song.patterns[song.orders[order]];
    for (int phrase = 0; phrase < pattern.rows / kPhraseRows; ++phrase) {
      int sounding = 0, rest = 0, longestRest = 0, highest = 0, held = 0, longestHeld = 0;
      for (int row = phrase * kPhraseRows; row < (phrase + 1) * kPhraseRows; ++row) {
        const int note = pattern.At(row, kLeadChannel).note;
        if (note == 97) sounding = 0;
        else if (note != 0) sounding = note;
        rest = sounding ? 0 : rest + 1;
        longestRest = std::max(longestRest, rest);
        if (sounding > highest) highest = sounding, longestHeld = 0;
        held = sounding == highest ? (note != 0 ? 1 : held + 1) : 0;
        if (sounding == highest) longestHeld = std::max(longestHeld, held);
      }
      EXPECT_LE(longestRest, 4) << "order " << order << ", phrase " << phrase;
      EXPECT_GE(longestHeld, 8) << "order " << order << ", phrase " << phrase << ", note " << highest;
    }
  }
}

// A held lead note keeps changing colour: through the sample, cycle by
// cycle, its partials from the third up move against its fundamental by
// 6 dB or more.
TEST(SongModule, TheLeadsHarmonicsMoveOverAHeldNote) {
  const xm::Module song = Song();
  const xm::Sample& lead = song.instruments[song.InstrumentNamed("lead") - 1].samples.at(0);
  // Tuned so that C-4 sounds at 261.63 Hz: that many samples a cycle.
  const auto period = static_cast<std::size_t>(std::lround(lead.C4Rate() / 261.6255653));
  ASSERT_GE(period, 8u);
  double lowest = 1e9, highest = -1e9;
  for (std::size_t start = 0; start + period <= lead.data.size(); start += period) {
    double fundamental = 0, upper = 0;
    for (std::size_t k = 1; k < period / 2; ++k) {
      std::complex<double> sum = 0;
      for (std::size_t i = 0; i < period; ++i)
        sum += static_cast<double>(lead.data[start + i]) *
               std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(k * i % period) / static_cast<double>(period));
      (k == 1 ? fundamental : upper) += k == 2 ? 0 : std::norm(sum);
    }
    const double db = 10 * std::log10(upper / fundamental);
    lowest = std::min(lowest, db);
    highest = std::max(highest, db);
  }
  EXPECT_GE(highest - lowest, 6.0);
}

}  // namespace
