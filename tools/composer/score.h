// The piece as data: one Section per order, each a few bars long, with
// what every channel plays written as short strings.
//
// Channels: 0 drums, 1 hats and cymbal, 2 bass, 3 lead, 4 pad, 5 arpeggio
// or a second voice. A bar is 16 rows (four beats of four).
//
// Step strings give one character per row of a bar; a part lists its bars,
// which cycle over the section.
//   drums  K kick, S snare, s ghost snare, C clap, T/M/L toms high, mid, low
//   hats   h closed hat, H accented, o open hat, X crash
//   bass   R root, O root an octave up
//   '.' plays nothing new.
// Melodies are tokens "E5:6" (note E5 for 6 rows), "r:4" (rest: key off),
// with '|' between bars for the reader; every bar must add up to 16 rows.
#pragma once

#include <string_view>
#include <vector>

#include "instruments.h"

namespace composer {

constexpr int kRowsPerBar = 16;
constexpr int kChannels = 6;

enum Channel { kDrumChannel, kHatChannel, kBassChannel, kLeadChannel, kPadChannel, kArpChannel };

// What the arpeggio channel does in a section.
enum class ArpStyle {
  kSixteenths,  // running 16ths through the chord, pluck
  kEighths,     // the same in 8ths
  kEcho,        // the lead again, three rows later and quieter
  kHarmony,     // the lead a third lower, kept to the chord
};

using Bars = std::vector<std::string_view>;

struct Section {
  std::string_view chords;  // one per bar: "Am F C G"
  Bars drums;
  Bars hats;
  Instrument bassInstrument;
  Bars bass;
  Instrument leadInstrument;
  std::string_view melody;  // empty: the lead channel is left alone
  ArpStyle arp;
  int arpVolume;          // 0..64
  bool padSwell = false;  // the pad fades in over the first bar
  bool drumCrescendo = false;  // drum hits grow from soft to full
  bool riser = false;     // a rising cymbal sweep in the last bar
};

// The fourteen sections, played in this order; the song restarts at 1.
const std::vector<Section>& Arrangement();

}  // namespace composer
