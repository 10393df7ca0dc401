// The piece as data: one Section per order, each a few bars long, with
// what every channel plays written as short strings.
//
// Channels: 0 drums, 1 hats, 2 crash and riser, 3 bass, 4 lead, 5 counter
// melody, 6 pad, 7 arpeggio, a harmony under the lead or the lead's echo. A
// bar is 16 rows (four beats of four).
//
// Step strings give one character per row of a bar; a part lists its bars,
// which cycle over the section.
//   drums   K kick, S snare, s ghost snare, C clap, T/M/L toms high, mid, low
//   hats    h closed hat, H accented, o open hat (cut by the next h or H)
//   cymbal  X crash, x a softer crash
//   bass    R root, O root an octave up, F the fifth, r stop
//   '.' plays nothing new.
// Melodies are tokens "E5:6" (note E5 for 6 rows), "~G5:4" (glide into G5
// from the note before), "r:4" (rest: key off), with '|' between bars for
// the reader; every bar must add up to 16 rows.
#pragma once

#include <string_view>
#include <vector>

#include "instruments.h"

namespace composer {

constexpr int kRowsPerBar = 16;
constexpr int kChannels = 8;

enum Channel {
  kDrumChannel,
  kHatChannel,
  kCymbalChannel,
  kBassChannel,
  kLeadChannel,
  kCounterChannel,
  kPadChannel,
  kArpChannel
};

// What the arpeggio channel does in a section.
enum class ArpStyle {
  kNone,
  kSixteenths,  // running 16ths through the chord, pluck
  kEighths,     // the same in 8ths
  kHarmony,     // the lead a third lower, kept to the chord
};

using Bars = std::vector<std::string_view>;

struct Section {
  std::string_view chords;  // one per bar: "Am F C G"
  Bars drums;
  Bars hats;
  Bars cymbal;
  Bars bass;
  Instrument leadInstrument;
  std::string_view melody;   // empty: the lead channel is left alone
  std::string_view counter;  // empty: no counter melody
  ArpStyle arp;
  int arpVolume;                // 0..64
  int transpose = 0;            // semitones, for every pitched part
  double gain = 1.0;            // scales every volume of the section
  double leadGain = 1.0;        // scales the lead's volumes, before `gain`
  double bassGain = 1.0;        // the same for the bass
  bool padHigh = false;         // the pad an octave up
  bool leadEcho = false;        // the lead again on the arpeggio's channel, later, softer, on the other side
  bool drumCrescendo = false;   // drum hits grow from half to full volume
  int riserBars = 0;            // a rising noise sweep over the last bars
};

// The sections, played in this order; the song restarts at 1.
const std::vector<Section>& Arrangement();

}  // namespace composer
