// The soundtrack: A minor at 125 BPM, its last chorus a tone higher in
// B minor. The hook leaps and lands off the beat (2+3+3+2+2+2 sixteenths,
// a rhythm only the hook and its quotes play), climbs to a long high note
// in its third bar, and the counter melody answers under it, softer. The
// bells play its first phrase over the intro's pad, so that it is known
// by the time the chorus brings it, and again in the breakdown. The verses
// sit low, with an echo of the lead on the other side; the builds climb
// from there, and the choruses lie highest. Every change into a chorus or
// into the verse arrives: the beat before it thins out and a long crash
// opens it. The song grows from the intro through a verse and a build into
// the chorus, a second verse with new chords, a second chorus, a
// breakdown, a build that turns to B minor, the last chorus with a harmony
// under the hook, and an outro that finds its way back to A minor and the
// verse of order 1.
#include "score.h"

namespace composer {

namespace {

// Drum bars.
constexpr std::string_view kNoDrums = "................";
constexpr std::string_view kPulse = "K.......K.......";
constexpr std::string_view kVerseBeat = "K.....K.S.......";
constexpr std::string_view kVerseTurn = "K.....K.S.....s.";
constexpr std::string_view kVerseStop = "K.....K.S.......";
constexpr std::string_view kGroove = "K...S...K.K.S...";
constexpr std::string_view kGrooveGhost = "K...S..sK.K.S.s.";
constexpr std::string_view kDrive = "K...S..KK.K.S...";
constexpr std::string_view kDriveClap = "K...C..KK.K.C..K";
constexpr std::string_view kFill = "K...S...S.S.SSSS";
constexpr std::string_view kTomFill = "K...S...TTMMLLSS";
constexpr std::string_view kRollQuarters = "K...S...K...S...";
constexpr std::string_view kRollEighths = "K.S.S.S.K.S.S.S.";
constexpr std::string_view kRollSixteenths = "KSSSSSSSKSSSSSSS";

// Hat bars. An open hat rings until the next closed one cuts it.
constexpr std::string_view kNoHats = "................";
constexpr std::string_view kEighths = "h.h.h.h.h.h.h.h.";
constexpr std::string_view kEighthsOpenEnd = "h.h.h.h.h.h.o.h.";
constexpr std::string_view kEighthsStop = "h.h.h.h.h.h.....";
constexpr std::string_view kSixteenthHats = "H.hhH.hhH.hhH.ho";
constexpr std::string_view kOffbeatOpen = "h.o.h.o.h.o.h.o.";
constexpr std::string_view kQuarters = "h...h...h...h...";

// Cymbal bars.
constexpr std::string_view kCrashFirst = "X...............";
constexpr std::string_view kSoftCrashFirst = "x...............";
constexpr std::string_view kNone = "................";

// Bass bars.
constexpr std::string_view kNoBass = "................";
constexpr std::string_view kWhole = "R...............";
constexpr std::string_view kVerseBass = "R.....R.R...O...";
constexpr std::string_view kEighthNotes = "R.R.R.R.R.R.R.R.";
constexpr std::string_view kEighthNotesStop = "R.R.R.R.R.R.r...";
constexpr std::string_view kSyncopated = "R..R..R.O..R..F.";
constexpr std::string_view kOctaves = "R.O.R.O.R.O.R.O.";
constexpr std::string_view kOctavesStop = "R.O.R.O.R.O.r...";

// Melodies. The hook is four bars of the lead: the call, its echo, the
// climb to a held high note, the fall; the counter answers under the
// last two.
constexpr std::string_view kIntroHook =
    "r:2 E5:2 A5:3 G5:3 E5:2 C5:2 D5:2 | C5:3 A4:3 C5:2 F5:6 r:2 | E5:2 G5:2 C6:12 | B5:4 G#5:4 E5:6 r:2";
constexpr std::string_view kVerse =
    "A4:4 C5:2 E5:6 D5:2 C5:2 | E5:6 ~D5:4 C5:2 r:4 | r:2 F5:2 E5:3 C5:3 A4:6 | B4:3 D5:3 B4:2 ~G4:6 r:2 | "
    "A4:4 C5:2 E5:6 G5:2 E5:2 | E5:8 r:2 C5:2 D5:2 E5:2 | F5:3 E5:3 D5:2 A4:6 r:2 | G#4:6 ~B4:4 E5:2 r:4";
constexpr std::string_view kVerseCounter =
    "r:16 | r:12 A4:2 C5:2 | r:16 | r:16 | r:16 | r:16 | r:16 | r:12 B4:2 G#4:2";
constexpr std::string_view kBuildUp = "A4:3 D5:3 F5:10 | B4:3 E5:3 G5:10 | C5:3 F5:3 A5:10 | B4:3 D5:3 ~E5:6 r:4";
constexpr std::string_view kBuildUpCounter = "F4:16 | G4:16 | A4:16 | G#4:12 r:4";
constexpr std::string_view kHook =
    "r:2 E5:2 A5:3 G5:3 E5:2 C5:2 D5:2 | C5:3 A4:3 C5:2 ~F5:6 r:2 | E5:2 G5:2 C6:12 | B5:4 A5:2 G5:8 r:2 | "
    "r:2 E5:2 A5:3 G5:3 E5:2 C5:2 D5:2 | C5:3 A4:3 C5:2 ~A5:6 r:2 | F5:2 A5:2 D6:12 | B5:4 G#5:4 B5:6 r:2";
constexpr std::string_view kHookAnswer =
    "r:16 | r:16 | r:2 G5:2 E5:3 C5:3 G4:2 C5:2 E5:2 | D5:3 B4:3 G4:2 D5:6 r:2 | "
    "r:16 | r:16 | r:4 F5:3 D5:3 A4:2 D5:2 F5:2 | E5:3 B4:3 G#4:2 E5:6 r:2";
constexpr std::string_view kHookLate =
    "r:2 E5:2 A5:3 G5:3 E5:2 C5:2 D5:2 | C5:3 A4:3 C5:2 ~F5:6 r:2 | E5:2 G5:2 C6:12 | B5:4 A5:2 G5:8 r:2 | "
    "r:2 E5:2 A5:3 G5:3 E5:2 C5:2 D5:2 | C5:3 A4:3 C5:2 ~A5:6 r:2 | F5:2 A5:2 D6:12 | B5:4 G#5:4 E5:4 ~G#5:4";
constexpr std::string_view kVerseTwo =
    "A4:4 D5:2 F5:6 E5:2 D5:2 | E5:6 ~C5:4 A4:2 r:4 | A4:4 C5:2 F5:6 E5:2 C5:2 | E5:8 ~G5:4 r:4 | "
    "r:2 D5:2 F5:3 A5:3 F5:4 D5:2 | E5:8 r:2 A4:2 C5:2 E5:2 | G#4:3 B4:3 E5:2 ~D5:6 r:2 | B4:12 r:4";
constexpr std::string_view kVerseTwoCounter =
    "r:16 | r:12 E5:2 G5:2 | r:16 | r:12 D5:2 E5:2 | r:16 | r:16 | r:16 | r:12 E5:2 D5:2";
constexpr std::string_view kBreakdownBells =
    "r:2 E5:2 A5:3 G5:3 E5:2 C5:2 D5:2 | C5:3 A4:3 C5:2 F5:6 r:2 | E5:2 G5:2 C6:12 | B5:4 A5:2 G5:8 r:2 | "
    "r:2 E5:2 A5:3 G5:3 E5:2 C5:2 D5:2 | D6:6 B5:6 G5:4 | G#5:6 B5:6 E6:4 | B5:12 r:4";
constexpr std::string_view kBreakdownCounter = "A4:16 | F4:16 | G4:16 | D5:16 | A4:16 | B4:16 | B4:16 | G#4:16";
constexpr std::string_view kTurnToB = "B4:3 D5:3 G5:10 | C#5:3 E5:3 A5:10 | E5:3 G5:3 B5:10 | C#5:3 E5:3 ~F#5:6 r:4";
constexpr std::string_view kTurnToBCounter = "B4:16 | C#5:16 | B4:16 | A#4:12 r:4";
constexpr std::string_view kOutro =
    "D6:6 B5:6 G5:4 | C#6:6 A5:6 E5:4 | F#5:3 D5:3 B4:2 ~F#5:6 r:2 | B5:12 r:4 | "
    "B4:4 D5:2 G5:6 F5:2 D5:2 | E5:6 ~G5:4 E5:2 r:4 | F5:4 A5:2 G5:6 E5:2 C5:2 | B4:8 G#4:8";
constexpr std::string_view kOutroCounter = "B4:16 | C#5:16 | r:16 | F#4:16 | G4:16 | B4:16 | A4:16 | G#4:8 r:8";

}  // namespace

const std::vector<Section>& Arrangement() {
  static const std::vector<Section> sections = {
      // 0 Intro: the pad, and over it the bells play the hook's first
      // phrase, softly, so that the verse arrives and the chorus is
      // recognised when it comes.
      {.chords = "Am F C E", .drums = {kNoDrums}, .hats = {kNoHats}, .cymbal = {}, .bass = {kNoBass},
       .leadInstrument = kBell, .melody = kIntroHook, .counter = {}, .arp = ArpStyle::kNone, .arpVolume = 0,
       .gain = 0.6},
      // 1 Verse, where the song restarts: a light beat, the verse tune low,
      // and its echo.
      {.chords = "Am Am F G Am Am Dm E", .drums = {kVerseBeat, kVerseBeat, kVerseBeat, kVerseTurn},
       .hats = {kEighths, kEighths, kEighths, kEighthsOpenEnd}, .cymbal = {kSoftCrashFirst, kNone, kNone, kNone, kNone,
       kNone, kNone, kNone}, .bass = {kVerseBass}, .leadInstrument = kLead, .melody = kVerse,
       .counter = kVerseCounter, .arp = ArpStyle::kNone, .arpVolume = 0, .gain = 0.9, .leadEcho = true},
      // 2 Build: kick and snare double up bar by bar under a rising sweep;
      // the lead climbs in dotted steps, and it and the bass step back for
      // the drums, and stop for the last beat.
      {.chords = "Dm Em F E", .drums = {kRollQuarters, kRollEighths, kRollSixteenths, kRollSixteenths},
       .hats = {kQuarters, kEighths, kNoHats, kNoHats}, .cymbal = {},
       .bass = {kEighthNotes, kEighthNotes, kEighthNotes, kEighthNotesStop}, .leadInstrument = kLead,
       .melody = kBuildUp, .counter = kBuildUpCounter, .arp = ArpStyle::kEighths, .arpVolume = 20,
       .leadGain = 0.65, .bassGain = 0.7, .drumCrescendo = true, .riserBars = 2},
      // 3 Chorus: the hook and its answer, full beat, arpeggio in 8ths; the
      // lead a little softer than in the verse, so the drums drive at its
      // level.
      {.chords = "Am F C G Am F Dm E", .drums = {kGroove, kGroove, kGroove, kFill},
       .hats = {kOffbeatOpen}, .cymbal = {kCrashFirst, kNone, kNone, kNone}, .bass = {kSyncopated},
       .leadInstrument = kLead, .melody = kHook, .counter = kHookAnswer, .arp = ArpStyle::kEighths,
       .arpVolume = 22, .leadGain = 0.8},
      // 4 Second verse: new chords, ghost notes, the bass in octaves; the band
      // stops on the last beat before the chorus.
      {.chords = "Dm Am F C Dm Am E E",
       .drums = {kGrooveGhost, kGrooveGhost, kGrooveGhost, kVerseTurn, kGrooveGhost, kGrooveGhost, kGrooveGhost,
       kVerseStop}, .hats = {kEighths, kEighths, kEighths, kEighthsOpenEnd, kEighths, kEighths, kEighths, kEighthsStop},
       .cymbal = {kCrashFirst, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
       .bass = {kOctaves, kOctaves, kOctaves, kOctaves, kOctaves, kOctaves, kOctaves, kOctavesStop},
       .leadInstrument = kLead, .melody = kVerseTwo,
       .counter = kVerseTwoCounter, .arp = ArpStyle::kNone, .arpVolume = 0, .gain = 0.9, .leadEcho = true},
      // 5 Second chorus: driving beat, 16th hats and arpeggio, a pickup
      // into the breakdown.
      {.chords = "Am F C G Am F Dm E", .drums = {kDrive, kDrive, kDrive, kTomFill},
       .hats = {kSixteenthHats}, .cymbal = {kCrashFirst, kNone, kNone, kNone}, .bass = {kSyncopated},
       .leadInstrument = kLead, .melody = kHookLate, .counter = kHookAnswer, .arp = ArpStyle::kSixteenths,
       .arpVolume = 20, .leadGain = 0.8},
      // 6 Breakdown, well under the choruses: drums out, the bells play the
      // hook's first phrase over the pad and the counter, and its first bar
      // again over F; then the kick comes back.
      {.chords = "Am F C G F G E E", .drums = {kNoDrums, kNoDrums, kNoDrums, kNoDrums, kPulse, kPulse, kPulse, kPulse},
       .hats = {kNoHats, kNoHats, kNoHats, kNoHats, kQuarters, kQuarters, kEighths, kEighths}, .cymbal = {},
       .bass = {kWhole}, .leadInstrument = kBell, .melody = kBreakdownBells, .counter = kBreakdownCounter,
       .arp = ArpStyle::kEighths, .arpVolume = 16, .gain = 0.6, .padHigh = true},
      // 7 Second build, turning to B minor: the roll again.
      {.chords = "G A Em F#", .drums = {kRollQuarters, kRollEighths, kRollSixteenths, kRollSixteenths},
       .hats = {kEighths, kEighths, kNoHats, kNoHats}, .cymbal = {},
       .bass = {kEighthNotes, kEighthNotes, kEighthNotes, kEighthNotesStop}, .leadInstrument = kLead,
       .melody = kTurnToB, .counter = kTurnToBCounter, .arp = ArpStyle::kSixteenths, .arpVolume = 18,
       .leadGain = 0.65, .bassGain = 0.7, .drumCrescendo = true, .riserBars = 2},
      // 8 Last chorus, a tone up in B minor: a harmony under the hook, claps,
      // everything at full strength, the lead still on top; its accents
      // stay within the volume column's 64.
      {.chords = "Am F C G Am F Dm E", .drums = {kDriveClap, kDriveClap, kDriveClap, kFill},
       .hats = {kSixteenthHats}, .cymbal = {kCrashFirst, kNone, kNone, kNone}, .bass = {kSyncopated},
       .leadInstrument = kLead, .melody = kHook, .counter = kHookAnswer, .arp = ArpStyle::kHarmony, .arpVolume = 24,
       .transpose = 2, .gain = 1.25, .leadGain = 0.7, .padHigh = true},
      // 9 Outro: the lead's last flight in B minor, then back through G, Em
      // and F to the E and a sweep that lead into the verse as loud as it.
      {.chords = "G A Bm Bm G Em F E", .drums = {kDrive, kDrive, kGroove, kGroove, kGroove, kGroove, kVerseBeat, kFill},
       .hats = {kEighths}, .cymbal = {kCrashFirst, kNone, kNone, kNone}, .bass = {kOctaves}, .leadInstrument = kLead,
       .melody = kOutro, .counter = kOutroCounter, .arp = ArpStyle::kEighths, .arpVolume = 18, .riserBars = 1},
  };
  return sections;
}

}  // namespace composer
