#include "score_writer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace composer {

namespace {

struct Chord {
  int root;  // pitch class, C = 0
  bool minor;
};

struct NoteEvent {
  int row;
  std::uint8_t note;  // kKeyOff for a rest
  int length;         // rows
  bool glide;         // slide into it from the note before
};

// Glides take about two rows for a third; vibrato starts on a held note's
// fourth row, about a third of a second in, and sings at about 5.4 Hz and
// 22 cents either way (speed 8, depth 2; 5 and 3 were a slow wobble of a
// third of a semitone).
constexpr std::uint8_t kGlideSpeed = 0x06;
constexpr int kGlideRows = 3;
constexpr std::uint8_t kVibratoSpeedDepth = 0x82;
constexpr int kVibratoFromRow = 3;
constexpr int kVibratoMinLength = 6;

constexpr int kRowsPerBeat = 4;
constexpr int kAccentedLength = 6;
constexpr int kAccentVolume = 60;
constexpr int kPlainVolume = 38;  // 4.0 dB under the accents

// A dotted eighth late, about 9 LU under the lead.
constexpr int kEchoRows = 3;
constexpr double kEchoGain = 0.2;

constexpr int kPitchClassOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G

std::uint8_t Note(int octave, int pitchClass) { return static_cast<std::uint8_t>(1 + 12 * octave + pitchClass); }

[[noreturn]] void Malformed(const std::string& what, std::string_view text) {
  throw std::runtime_error(what + ": \"" + std::string(text) + "\"");
}

std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    if (end > start) words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// "C", "G#", "Am": a letter, an optional sharp, an optional minor.
int PitchClass(std::string_view name, std::size_t* used) {
  if (name.empty() || name[0] < 'A' || name[0] > 'G') Malformed("bad note name", name);
  int pitchClass = kPitchClassOfLetter[name[0] - 'A'];
  *used = 1;
  if (name.size() > 1 && name[1] == '#') {
    pitchClass = (pitchClass + 1) % 12;
    *used = 2;
  }
  return pitchClass;
}

std::vector<Chord> ParseChords(std::string_view text) {
  std::vector<Chord> chords;
  for (std::string_view word : Split(text)) {
    std::size_t used = 0;
    const int root = PitchClass(word, &used);
    const std::string_view rest = word.substr(used);
    if (rest != "" && rest != "m") Malformed("bad chord", word);
    chords.push_back({root, rest == "m"});
  }
  return chords;
}

// "E5:6" and "r:4" tokens; '|' ends a bar, and each bar must fill 16 rows.
std::vector<NoteEvent> ParseMelody(std::string_view text, int bars) {
  std::vector<NoteEvent> events;
  int row = 0;
  int barStart = 0;
  bool resting = false;
  auto endBar = [&] {
    if (row - barStart != kRowsPerBar) Malformed("melody bar is not 16 rows", text);
    barStart = row;
  };
  for (std::string_view token : Split(text)) {
    if (token == "|") {
      endBar();
      continue;
    }
    const std::size_t colon = token.find(':');
    if (colon == std::string_view::npos) Malformed("bad melody token", token);
    const bool glide = token[0] == '~';
    const std::string_view pitch = token.substr(glide ? 1 : 0, colon - (glide ? 1 : 0));
    const int length = std::stoi(std::string(token.substr(colon + 1)));
    if (pitch == "r") {
      if (glide) Malformed("a rest cannot glide", token);
      if (!resting) events.push_back({row, kKeyOff, length, false});
      else events.back().length += length;
      resting = true;
    } else {
      std::size_t used = 0;
      const int pitchClass = PitchClass(pitch, &used);
      if (used + 1 != pitch.size() || pitch[used] < '0' || pitch[used] > '9') Malformed("bad note", token);
      if (glide && (events.empty() || resting)) Malformed("a glide needs a note before it", token);
      events.push_back({row, Note(pitch[used] - '0', pitchClass), length, glide});
      resting = false;
    }
    row += length;
  }
  endBar();
  if (row != bars * kRowsPerBar) Malformed("melody does not span the section", text);
  return events;
}

// The roots sit in a fixed band per part, so lines move by small steps.
std::uint8_t BassRoot(const Chord& chord) { return Note(chord.root >= 2 ? 2 : 3, chord.root); }   // D2..C#3
std::uint8_t PadRoot(const Chord& chord) { return Note(chord.root >= 4 ? 3 : 4, chord.root); }    // E3..D#4
std::uint8_t ArpRoot(const Chord& chord) { return Note(chord.root >= 4 ? 3 : 4, chord.root); }    // E3..D#4

bool InChord(int note, const Chord& chord) {
  const int interval = ((note - 1) % 12 - chord.root + 12) % 12;
  return interval == 0 || interval == (chord.minor ? 3 : 4) || interval == 7;
}

// The second voice under the lead: a diatonic third below in A minor (the
// raised G# over E major takes E) when that is a tone of the chord, else
// the nearest chord tone at least a minor third down, so the two voices
// never rub against the harmony.
std::uint8_t HarmonyBelow(std::uint8_t note, const Chord& chord) {
  constexpr int kScale[] = {9, 11, 0, 2, 4, 5, 7};
  const int pitchClass = (note - 1) % 12;
  int third = pitchClass == 8 ? note - 4 : 0;
  for (int i = 0; i < 7; ++i)
    if (kScale[i] == pitchClass) third = note - (pitchClass - kScale[(i + 5) % 7] + 12) % 12;
  if (third > 0 && InChord(third, chord)) return static_cast<std::uint8_t>(third);
  for (int candidate = note - 3; candidate > note - 12; --candidate)
    if (InChord(candidate, chord)) return static_cast<std::uint8_t>(candidate);
  throw std::runtime_error("no harmony below a lead note");
}

void Put(XmPattern& pattern, int row, int channel, std::uint8_t note, Instrument instrument, int volume = -1) {
  XmCell& cell = pattern.At(row, channel);
  cell.note = note;
  cell.instrument = note == kKeyOff ? 0 : instrument;
  cell.volume = volume >= 0 ? VolumeColumn(volume) : 0;
}

struct Hit {
  std::uint8_t note;
  Instrument instrument;
  int volume;  // -1: the sample's own
};

Hit DrumHit(char step, std::string_view bar) {
  switch (step) {
    case 'K': return {Note(4, 0), kKick, -1};
    case 'S': return {Note(4, 0), kSnare, -1};
    case 's': return {Note(4, 0), kSnare, 20};
    case 'C': return {Note(4, 0), kClap, -1};
    case 'T': return {Note(4, 7), kTom, -1};
    case 'M': return {Note(4, 2), kTom, -1};
    case 'L': return {Note(3, 9), kTom, -1};
    default: Malformed("bad drum step", bar);
  }
}

Hit HatHit(char step, std::string_view bar) {
  switch (step) {
    case 'h': return {Note(4, 0), kClosedHat, 50};
    case 'H': return {Note(4, 0), kClosedHat, -1};
    case 'o': return {Note(4, 0), kOpenHat, -1};
    default: Malformed("bad hat step", bar);
  }
}

Hit CymbalHit(char step, std::string_view bar) {
  switch (step) {
    case 'X': return {Note(4, 0), kCrash, -1};
    case 'x': return {Note(4, 0), kCrash, 36};
    default: Malformed("bad cymbal step", bar);
  }
}

void WriteSteps(XmPattern& pattern, int channel, const Bars& bars, Hit (*hit)(char, std::string_view),
                bool crescendo) {
  auto stepAt = [&](int row) {
    const std::string_view bar = bars[(row / kRowsPerBar) % bars.size()];
    if (bar.size() != kRowsPerBar) Malformed("step bar is not 16 rows", bar);
    return bar[row % kRowsPerBar];
  };
  // A crescendo runs from the section's first hit to its last.
  int first = -1;
  int last = -1;
  for (int row = 0; row < pattern.rows; ++row)
    if (stepAt(row) != '.') {
      if (first < 0) first = row;
      last = row;
    }
  for (int row = 0; row < pattern.rows; ++row) {
    const char step = stepAt(row);
    if (step == '.') continue;
    Hit h = hit(step, bars[(row / kRowsPerBar) % bars.size()]);
    if (crescendo && last > first) {
      const double growth = 0.5 + 0.5 * (row - first) / (last - first);
      h.volume = static_cast<int>(std::lround((h.volume >= 0 ? h.volume : SampleVolume(h.instrument)) * growth));
    }
    Put(pattern, row, channel, h.note, h.instrument, h.volume);
  }
}

void WriteBass(XmPattern& pattern, const Section& section, const std::vector<Chord>& chords) {
  for (int row = 0; row < pattern.rows; ++row) {
    const std::string_view bar = section.bass[(row / kRowsPerBar) % section.bass.size()];
    if (bar.size() != kRowsPerBar) Malformed("bass bar is not 16 rows", bar);
    const std::uint8_t root = BassRoot(chords[row / kRowsPerBar]);
    switch (bar[row % kRowsPerBar]) {
      case '.': break;
      case 'R': Put(pattern, row, kBassChannel, root, kBass); break;
      case 'O': Put(pattern, row, kBassChannel, static_cast<std::uint8_t>(root + 12), kBass); break;
      case 'F': Put(pattern, row, kBassChannel, static_cast<std::uint8_t>(root + 7), kBass); break;
      case 'r': Put(pattern, row, kBassChannel, kKeyOff, kBass); break;
      default: Malformed("bad bass step", bar);
    }
  }
}

void WritePad(XmPattern& pattern, const Section& section, const std::vector<Chord>& chords) {
  for (std::size_t bar = 0; bar < chords.size(); ++bar)
    Put(pattern, static_cast<int>(bar) * kRowsPerBar, kPadChannel,
        static_cast<std::uint8_t>(PadRoot(chords[bar]) + (section.padHigh ? 12 : 0)),
        chords[bar].minor ? kPadMinor : kPadMajor);
}

void WriteArpeggio(XmPattern& pattern, const Section& section, const std::vector<Chord>& chords) {
  // Steps through root, third, fifth, octave and the third above it.
  constexpr int kSixteenths[] = {0, 2, 3, 1, 2, 4, 3, 2, 0, 2, 3, 1, 3, 4, 2, 1};
  constexpr int kEighths[] = {0, 2, 3, 2, 4, 3, 2, 1};
  const bool sixteenths = section.arp == ArpStyle::kSixteenths;
  const int stride = sixteenths ? 1 : 2;
  for (int row = 0; row < pattern.rows; row += stride) {
    const Chord& chord = chords[row / kRowsPerBar];
    const int third = chord.minor ? 3 : 4;
    const int tones[] = {0, third, 7, 12, 12 + third};
    const int step = (row % kRowsPerBar) / stride;
    const int tone = tones[sixteenths ? kSixteenths[step] : kEighths[step]];
    const int accent = row % 4 == 0 ? 8 : 0;
    Put(pattern, row, kArpChannel, static_cast<std::uint8_t>(ArpRoot(chord) + tone), kPluck,
        section.arpVolume + accent);
  }
}

// A melodic line on its channel. An expressive line glides into the notes
// marked so, gives held notes a vibrato once they have sounded a while,
// and phrases: a note struck on a beat, or held for six rows or more, is
// accented, 4 dB over the others.
void WriteLine(XmPattern& pattern, int channel, const std::vector<NoteEvent>& line, Instrument instrument,
               bool expressive) {
  for (const NoteEvent& event : line) {
    if (event.glide && expressive) {
      XmCell& cell = pattern.At(event.row, channel);
      cell.note = event.note;
      for (int row = event.row; row < event.row + std::min(kGlideRows, event.length); ++row) {
        pattern.At(row, channel).effect = kTonePortamento;
        pattern.At(row, channel).parameter = row == event.row ? kGlideSpeed : 0;
      }
    } else if (expressive && event.note != kKeyOff) {
      const bool accent = event.row % kRowsPerBeat == 0 || event.length >= kAccentedLength;
      Put(pattern, event.row, channel, event.note, instrument, accent ? kAccentVolume : kPlainVolume);
    } else {
      Put(pattern, event.row, channel, event.note, instrument);
    }
    if (!expressive || event.note == kKeyOff || event.length < kVibratoMinLength) continue;
    for (int row = event.row + std::max(kVibratoFromRow, event.glide ? kGlideRows : 0); row < event.row + event.length;
         ++row) {
      pattern.At(row, channel).effect = kVibrato;
      pattern.At(row, channel).parameter = kVibratoSpeedDepth;
    }
  }
}

// The lead once more on the arpeggio's channel, `kEchoRows` later and
// softer, through an instrument panned to the other side: the echo of a
// tape delay, filling the room the verse leaves beside the lead. Notes
// that would echo past the section's end are left out.
void WriteEcho(XmPattern& pattern) {
  for (int row = 0; row + kEchoRows < pattern.rows; ++row) {
    XmCell echo = pattern.At(row, kLeadChannel);
    if (echo.instrument != 0) echo.instrument = kLeadEcho;
    if (echo.volume >= 0x10 && echo.volume <= 0x50)
      echo.volume = VolumeColumn(static_cast<int>(std::lround((echo.volume - 0x10) * kEchoGain)));
    pattern.At(row + kEchoRows, kArpChannel) = echo;
  }
}

// The harmony sits in the middle, under the lead: the counter instrument
// it borrows is panned left, where the counter melody already is.
void WriteHarmony(XmPattern& pattern, const Section& section, const std::vector<Chord>& chords,
                  const std::vector<NoteEvent>& melody) {
  constexpr int kMiddle = 128;
  for (const NoteEvent& event : melody) {
    const std::uint8_t note =
        event.note == kKeyOff ? kKeyOff : HarmonyBelow(event.note, chords[event.row / kRowsPerBar]);
    Put(pattern, event.row, kArpChannel, note, kCounter, note == kKeyOff ? -1 : section.arpVolume);
    if (note == kKeyOff) continue;
    pattern.At(event.row, kArpChannel).effect = kSetPanning;
    pattern.At(event.row, kArpChannel).parameter = kMiddle;
  }
}

// A rising sweep over the section's last bars: noise climbing about ten
// semitones while it grows from a whisper to a volume that stands out of
// the mix but leaves the next downbeat room to land louder.
void WriteRiser(XmPattern& pattern, int bars) {
  constexpr int kPeak = 40;
  const int rows = bars * kRowsPerBar;
  const int start = pattern.rows - rows;
  for (int row = start; row < pattern.rows; ++row) pattern.At(row, kCymbalChannel) = {};
  Put(pattern, start, kCymbalChannel, Note(3, 0), kRiser, 4);
  const int slide = std::max(1, 32 / rows);  // 1/16 semitone a tick, five ticks a row
  auto volumeAt = [&](int row) { return 4 + static_cast<int>(std::lround((kPeak - 4.0) * (row - start) / (rows - 1))); };
  for (int row = start; row < pattern.rows; ++row) {
    XmCell& cell = pattern.At(row, kCymbalChannel);
    cell.effect = kPortamentoUp;
    cell.parameter = static_cast<std::uint8_t>(slide);
    if (row > start && volumeAt(row) > volumeAt(row - 1)) cell.volume = FineVolumeUpColumn(volumeAt(row) - volumeAt(row - 1));
  }
}

// Every note's volume on the given channels times the gain.
void ApplyGain(XmPattern& pattern, double gain, int firstChannel = 0, int channels = kChannels) {
  for (int i = 0; i < pattern.rows * pattern.channels; ++i) {
    XmCell& cell = pattern.cells[static_cast<std::size_t>(i)];
    if (cell.instrument == 0 || i % pattern.channels < firstChannel || i % pattern.channels >= firstChannel + channels)
      continue;
    const int volume = cell.volume >= 0x10 && cell.volume <= 0x50 ? cell.volume - 0x10
                                                                    : SampleVolume(Instrument(cell.instrument));
    cell.volume = VolumeColumn(std::min(64, static_cast<int>(std::lround(volume * gain))));
  }
}

void Transpose(XmPattern& pattern, int semitones) {
  for (int channel : {kBassChannel, kLeadChannel, kCounterChannel, kPadChannel, kArpChannel})
    for (int row = 0; row < pattern.rows; ++row) {
      XmCell& cell = pattern.At(row, channel);
      if (cell.note != 0 && cell.note != kKeyOff) cell.note = static_cast<std::uint8_t>(cell.note + semitones);
    }
}

}  // namespace

XmPattern WriteSection(const Section& section) {
  const std::vector<Chord> chords = ParseChords(section.chords);
  const int bars = static_cast<int>(chords.size());
  XmPattern pattern(bars * kRowsPerBar, kChannels);

  WriteSteps(pattern, kDrumChannel, section.drums, DrumHit, section.drumCrescendo);
  WriteSteps(pattern, kHatChannel, section.hats, HatHit, false);
  if (!section.cymbal.empty()) WriteSteps(pattern, kCymbalChannel, section.cymbal, CymbalHit, false);
  if (section.riserBars > 0) WriteRiser(pattern, section.riserBars);
  WriteBass(pattern, section, chords);
  WritePad(pattern, section, chords);

  std::vector<NoteEvent> melody;
  if (!section.melody.empty()) melody = ParseMelody(section.melody, bars);
  WriteLine(pattern, kLeadChannel, melody, section.leadInstrument, section.leadInstrument == kLead);
  if (!section.counter.empty()) WriteLine(pattern, kCounterChannel, ParseMelody(section.counter, bars), kCounter, false);

  switch (section.arp) {
    case ArpStyle::kNone: break;
    case ArpStyle::kSixteenths:
    case ArpStyle::kEighths: WriteArpeggio(pattern, section, chords); break;
    case ArpStyle::kHarmony: WriteHarmony(pattern, section, chords, melody); break;
  }
  if (section.leadGain != 1.0) ApplyGain(pattern, section.leadGain, kLeadChannel, 1);
  if (section.leadEcho) WriteEcho(pattern);
  if (section.bassGain != 1.0) ApplyGain(pattern, section.bassGain, kBassChannel, 1);
  if (section.gain != 1.0) ApplyGain(pattern, section.gain);
  if (section.transpose != 0) Transpose(pattern, section.transpose);
  return pattern;
}

}  // namespace composer
