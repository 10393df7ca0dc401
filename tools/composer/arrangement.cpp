// The soundtrack: A minor at 125 BPM, built on i-VI-III-VII (Am F C G).
// The hook is a falling E-D-C in a 3+3+2 rhythm; the song grows from a
// pad and bell intro through groove, hook, bridge and build into the
// chorus, a second verse, a breakdown, the final chorus and a climax, and
// a turnaround whose G leads back into the Am of order 1.
#include "score.h"

namespace composer {

namespace {

// Drum bars.
constexpr std::string_view kNoDrums = "................";
constexpr std::string_view kPulse = "K.......K.......";
constexpr std::string_view kHalfTime = "K.......C.......";
constexpr std::string_view kGroove = "K...S...K.K.S...";
constexpr std::string_view kGrooveTurn = "K...S...K.K.S.K.";
constexpr std::string_view kDrive = "K...S..KK.K.S...";
constexpr std::string_view kFill = "K...S...S.S.SSSS";
constexpr std::string_view kTomFill = "K...S...TTMMLLSS";
constexpr std::string_view kRollQuarters = "S...S...S...S...";
constexpr std::string_view kRollEighths = "S.S.S.S.S.S.S.S.";
constexpr std::string_view kRollSixteenths = "SSSSSSSSSSSSSSSS";

// Hat bars. Hats and cymbal share a channel, so a crash gets half a bar to
// ring before the hats come back.
constexpr std::string_view kNoHats = "................";
constexpr std::string_view kEighths = "h.h.h.h.h.h.h.h.";
constexpr std::string_view kEighthsOpenEnd = "h.h.h.h.h.h.h.o.";
constexpr std::string_view kEighthsCrash = "X.......h.h.h.h.";
constexpr std::string_view kShuffle = "H.hhH.hhH.hhH.hh";
constexpr std::string_view kShuffleCrash = "X.......H.hhH.hh";
constexpr std::string_view kOffbeat = "..o...o...o...o.";
constexpr std::string_view kDisco = "h.o.h.o.h.o.h.o.";
constexpr std::string_view kDiscoCrash = "X.......h.o.h.o.";

// Bass bars.
constexpr std::string_view kNoBass = "................";
constexpr std::string_view kWhole = "R...............";
constexpr std::string_view kHalves = "R.......R.......";
constexpr std::string_view kOctaves = "R.O.R.O.R.O.R.O.";
constexpr std::string_view kEighthNotes = "R.R.R.R.R.R.R.R.";
constexpr std::string_view kSyncopated = "R..R..R.O..R..O.";

// Melodies.
constexpr std::string_view kIntroBells = "E5:6 D5:6 C5:4 | A4:16 | E5:6 G5:6 E5:4 | D5:16";
constexpr std::string_view kHook = "E5:6 D5:6 C5:4 | A4:6 C5:6 D5:4 | E5:6 G5:6 E5:4 | D5:12 r:4";
constexpr std::string_view kHookAnswer = "E5:6 D5:6 C5:4 | A4:6 C5:6 F5:4 | E5:6 D5:6 C5:4 | B4:6 C5:6 D5:4";
constexpr std::string_view kChorus =
    "E5:6 D5:6 C5:4 | A4:6 C5:6 D5:4 | E5:6 G5:6 E5:4 | D5:12 r:4 | "
    "E5:6 D5:6 C5:4 | A4:6 C5:6 F5:4 | E5:6 D5:6 C5:4 | B4:6 C5:6 D5:4";
constexpr std::string_view kBridge = "A5:6 G5:6 F5:4 | G5:6 F5:6 D5:4 | E5:6 D5:6 B4:4 | C5:12 r:4";
constexpr std::string_view kBuild = "F5:16 | G5:16 | A5:16 | G#5:12 r:4";
constexpr std::string_view kVerse =
    "F5:2 E5:2 D5:4 A4:4 D5:4 | C5:2 B4:2 A4:4 E4:4 A4:4 | A4:2 C5:2 F5:4 E5:4 C5:4 | E5:4 D5:2 C5:2 G4:8 | "
    "F5:2 E5:2 D5:4 A5:4 F5:4 | E5:2 D5:2 C5:4 A4:4 C5:4 | B4:4 G#4:4 B4:4 D5:4 | E5:12 r:4";
constexpr std::string_view kBreakdown =
    "A4:8 C5:8 | B4:8 D5:8 | C5:8 E5:8 | A4:16 | A4:8 C5:8 | D5:8 B4:8 | G#4:16 | B4:12 r:4";
constexpr std::string_view kClimax =
    "A5:6 G5:6 F5:4 | G5:6 F5:6 D5:4 | E5:2 G5:2 B5:4 A5:2 G5:2 E5:4 | A5:12 E5:4 | "
    "C6:6 A5:6 F5:4 | B5:6 A5:6 G5:4 | G#5:4 B5:4 E6:4 D6:4 | B5:8 G#5:4 E5:2 r:2";
constexpr std::string_view kFarewell = "E5:6 D5:6 C5:4 | A4:12 r:4 | r:16 | r:16";
constexpr std::string_view kLeadRests = "r:16 | r:16 | r:16 | r:16";

}  // namespace

const std::vector<Section>& Arrangement() {
  static const std::vector<Section> sections = {
      // 0 Intro: the pad swells in, bells hint at the hook, a sweep leads on.
      {.chords = "Am F C G", .drums = {kNoDrums}, .hats = {kNoHats}, .bassInstrument = kSubBass,
       .bass = {kNoBass}, .leadInstrument = kBell, .melody = kIntroBells, .arp = ArpStyle::kEighths,
       .arpVolume = 14, .padSwell = true, .riser = true},
      // 1 Where the song restarts: pulse kick, hats, sub bass, arpeggio.
      {.chords = "Am F C G", .drums = {kPulse}, .hats = {kEighths}, .bassInstrument = kSubBass, .bass = {kWhole},
       .leadInstrument = kLead, .melody = kLeadRests, .arp = ArpStyle::kSixteenths, .arpVolume = 20},
      // 2 Groove: the full beat and the octave bass.
      {.chords = "Am F C G", .drums = {kGroove, kGroove, kGroove, kGrooveTurn},
       .hats = {kEighths, kEighths, kEighths, kEighthsOpenEnd}, .bassInstrument = kBass, .bass = {kOctaves},
       .leadInstrument = kLead, .melody = {}, .arp = ArpStyle::kSixteenths, .arpVolume = 24},
      // 3 The hook, with its echo.
      {.chords = "Am F C G", .drums = {kGroove}, .hats = {kEighths}, .bassInstrument = kBass, .bass = {kOctaves},
       .leadInstrument = kLead, .melody = kHook, .arp = ArpStyle::kEcho, .arpVolume = 18},
      // 4 The hook's answer; busier hats and a fill.
      {.chords = "Am F C G", .drums = {kGroove, kGroove, kGroove, kFill}, .hats = {kShuffle},
       .bassInstrument = kBass, .bass = {kOctaves}, .leadInstrument = kLead, .melody = kHookAnswer,
       .arp = ArpStyle::kSixteenths, .arpVolume = 22},
      // 5 Bridge: half time, open hats, new chords.
      {.chords = "F G Em Am", .drums = {kHalfTime}, .hats = {kOffbeat}, .bassInstrument = kBass, .bass = {kHalves},
       .leadInstrument = kLead, .melody = kBridge, .arp = ArpStyle::kSixteenths, .arpVolume = 22},
      // 6 Build: a snare roll that doubles every bar, rising to E major.
      {.chords = "Dm Em F E", .drums = {kRollQuarters, kRollEighths, kRollSixteenths, kRollSixteenths},
       .hats = {kShuffle, kShuffle, kShuffle, kNoHats}, .bassInstrument = kBass, .bass = {kEighthNotes},
       .leadInstrument = kLead, .melody = kBuild, .arp = ArpStyle::kSixteenths, .arpVolume = 24,
       .drumCrescendo = true, .riser = true},
      // 7 Chorus: crash, driving beat, the hook with a harmony a third below.
      {.chords = "Am F C G", .drums = {kDrive}, .hats = {kDiscoCrash, kDisco, kDisco, kDisco},
       .bassInstrument = kBass, .bass = {kSyncopated}, .leadInstrument = kLead, .melody = kHook,
       .arp = ArpStyle::kHarmony, .arpVolume = 26},
      // 8 The whole chorus, hook and answer, closing on a tom fill.
      {.chords = "Am F C G Am F C G", .drums = {kDrive, kDrive, kDrive, kDrive, kDrive, kDrive, kDrive, kTomFill},
       .hats = {kDiscoCrash, kDisco, kDisco, kDisco}, .bassInstrument = kBass, .bass = {kSyncopated},
       .leadInstrument = kLead, .melody = kChorus, .arp = ArpStyle::kHarmony, .arpVolume = 26},
      // 9 Second verse: a new tune over Dm Am F C, turning to E.
      {.chords = "Dm Am F C Dm Am E E",
       .drums = {kGroove, kGroove, kGroove, kGrooveTurn, kGroove, kGroove, kGroove, kFill},
       .hats = {kEighthsCrash, kEighths, kEighths, kEighths, kEighths, kEighths, kEighths, kEighthsOpenEnd},
       .bassInstrument = kBass, .bass = {kOctaves}, .leadInstrument = kLead, .melody = kVerse,
       .arp = ArpStyle::kSixteenths, .arpVolume = 22},
      // 10 Breakdown: drums out, bells over the pad, then a roll and a sweep.
      {.chords = "F G Am Am F G E E",
       .drums = {kNoDrums, kNoDrums, kNoDrums, kNoDrums, kNoDrums, kNoDrums, kRollEighths, kRollSixteenths},
       .hats = {kNoHats}, .bassInstrument = kSubBass, .bass = {kWhole}, .leadInstrument = kBell,
       .melody = kBreakdown, .arp = ArpStyle::kEighths, .arpVolume = 18, .drumCrescendo = true, .riser = true},
      // 11 Final chorus: everything.
      {.chords = "Am F C G Am F C G", .drums = {kDrive, kDrive, kDrive, kDrive, kDrive, kDrive, kDrive, kFill},
       .hats = {kShuffleCrash, kShuffle, kShuffle, kShuffle}, .bassInstrument = kBass, .bass = {kSyncopated},
       .leadInstrument = kLead, .melody = kChorus, .arp = ArpStyle::kHarmony, .arpVolume = 30},
      // 12 Climax: the lead climbs to E6 over F G Em Am, then E major.
      {.chords = "F G Em Am F G E E",
       .drums = {kDrive, kDrive, kDrive, kDrive, kDrive, kDrive, kDrive, kTomFill},
       .hats = {kShuffleCrash, kShuffle, kShuffle, kShuffle}, .bassInstrument = kBass, .bass = {kOctaves},
       .leadInstrument = kLead, .melody = kClimax, .arp = ArpStyle::kEcho, .arpVolume = 20},
      // 13 Turnaround: the hook once more, thinning out, a fill into order 1.
      {.chords = "Am F C G", .drums = {kPulse, kPulse, kGroove, kFill}, .hats = {kEighthsCrash, kEighths},
       .bassInstrument = kBass, .bass = {kHalves}, .leadInstrument = kLead, .melody = kFarewell,
       .arp = ArpStyle::kSixteenths, .arpVolume = 20},
  };
  return sections;
}

}  // namespace composer
