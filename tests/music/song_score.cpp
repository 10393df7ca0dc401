/*
 * Derives note-level facts from a parsed XM module. ChannelNotes walks the orders and turns each
 * channel's note and key-off cells into events that span the rows up to the next one.
 * SoundingByRow spreads those events over every row of the pass, and MeanPitch averages that
 * per-row view. OrderStart converts an order into absolute rows. HookStatements matches every bar
 * against the onset pattern of the first chorus's lead.
 */
#include "song_score.h"

#include <stdexcept>

#include "song_layout.h"

namespace song {

namespace {

constexpr int kTonePortamento = 0x3;

const xm::Pattern& PatternOf(const xm::Module& module, int order) {
  // Both lookups use at(), so an order or pattern index outside its vector throws instead of
  // reading past the end.
  return module.patterns.at(static_cast<std::size_t>(module.orders.at(static_cast<std::size_t>(order))));
}

int SampleVolume(const xm::Module& module, int instrument) {
  // Instrument numbers are 1-based; 0 or an out-of-range number, like an instrument without
  // samples, yields volume 0.
  if (instrument < 1 || instrument > static_cast<int>(module.instruments.size())) return 0;
  const xm::Instrument& i = module.instruments[static_cast<std::size_t>(instrument - 1)];
  return i.samples.empty() ? 0 : i.samples[0].volume;
}

// Asking for the start of the order one past the last gives the rows of the whole pass.
int PassRows(const xm::Module& module) { return OrderStart(module, static_cast<int>(module.orders.size())); }

// The notes (1..96) that start in a bar of a channel: row in the bar, note.
std::vector<std::pair<int, int>> BarOnsets(const xm::Pattern& pattern, int channel, int bar) {
  std::vector<std::pair<int, int>> onsets;
  for (int row = 0; row < kRowsPerBar; ++row) {
    const int note = pattern.At(bar * kRowsPerBar + row, channel).note;
    // Only 1..96 are pitches. 0 (empty) and 97 (key off) are left out, so a bar's onsets are its
    // struck notes in row order.
    if (note >= 1 && note <= 96) onsets.emplace_back(row, note);
  }
  return onsets;
}

}  // namespace

int OrderStart(const xm::Module& module, int order) {
  int rows = 0;
  // Sums the rows of the preceding orders; with patterns of 64 and 128 rows, order 2 starts at row
  // 192.
  for (int o = 0; o < order; ++o) rows += PatternOf(module, o).rows;
  return rows;
}

std::vector<NoteEvent> ChannelNotes(const xm::Module& module, int channel) {
  std::vector<NoteEvent> events;
  int instrument = 0;
  for (int order = 0; order < static_cast<int>(module.orders.size()); ++order) {
    const xm::Pattern& pattern = PatternOf(module, order);
    const int start = OrderStart(module, order);
    for (int row = 0; row < pattern.rows; ++row) {
      const xm::Cell& cell = pattern.At(row, channel);
      if (cell.note == 0) continue;
      // The instrument carries over to later cells that leave the column empty, even across
      // orders.
      if (cell.instrument != 0) instrument = cell.instrument;
      NoteEvent event{order, row, start + row};
      event.note = cell.note;
      event.instrument = cell.note == kKeyOff ? 0 : instrument;
      // Volume column values 0x10..0x50 set 0..64; any other value falls back to the sample's own
      // volume.
      const bool setsVolume = cell.volume >= 0x10 && cell.volume <= 0x50;
      event.volume = setsVolume ? cell.volume - 0x10 : SampleVolume(module, instrument);
      // A 3xx glide slides into its pitch rather than restarting it, so it is not counted as a new
      // onset.
      event.struck = cell.note != kKeyOff && cell.effect != kTonePortamento;
      events.push_back(event);
    }
  }
  const int end = PassRows(module);
  for (std::size_t i = 0; i < events.size(); ++i)
    events[i].rows = (i + 1 < events.size() ? events[i + 1].at : end) - events[i].at;
  return events;
}

std::vector<Sounding> SoundingByRow(const xm::Module& module, int channel) {
  std::vector<Sounding> rows(static_cast<std::size_t>(PassRows(module)));
  for (const NoteEvent& event : ChannelNotes(module, channel)) {
    // Key-off spans stay {0, 0}, as do the rows before the channel's first note.
    if (event.note == kKeyOff) continue;
    for (int row = event.at; row < event.at + event.rows; ++row)
      rows[static_cast<std::size_t>(row)] = {event.note, event.instrument};
  }
  return rows;
}

std::set<int> ChannelsOf(const xm::Module& module, const std::string& instrument) {
  const int number = module.InstrumentNamed(instrument);
  std::set<int> channels;
  for (const xm::Pattern& pattern : module.patterns)
    for (int row = 0; row < pattern.rows; ++row)
      for (int channel = 0; channel < pattern.channels; ++channel)
        if (number != 0 && pattern.At(row, channel).instrument == number) channels.insert(channel);
  return channels;
}

std::vector<Statement> HookStatements(const xm::Module& module) {
  // The template is the first bar of the first chorus's lead. It matches itself with transposition
  // 0.
  const std::vector<std::pair<int, int>> hook = BarOnsets(PatternOf(module, kChoruses[0]), kLead, 0);
  if (hook.size() < 2) throw std::runtime_error("the first chorus's lead plays no hook");
  std::vector<Statement> statements;
  for (int order = 0; order < static_cast<int>(module.orders.size()); ++order) {
    const xm::Pattern& pattern = PatternOf(module, order);
    for (int channel = 0; channel < pattern.channels; ++channel)
      for (int bar = 0; bar < pattern.rows / kRowsPerBar; ++bar) {
        const std::vector<std::pair<int, int>> onsets = BarOnsets(pattern, channel, bar);
        if (onsets.size() != hook.size()) continue;
        const int transposition = onsets[0].second - hook[0].second;
        bool same = true;
        for (std::size_t i = 0; i < hook.size() && same; ++i)
          same = onsets[i].first == hook[i].first && onsets[i].second - hook[i].second == transposition;
        if (!same) continue;
        const int at = OrderStart(module, order) + bar * kRowsPerBar;
        statements.push_back({order, channel, bar, transposition, at * kRowSeconds, (at + kRowsPerBar) * kRowSeconds});
      }
  }
  return statements;
}

double MeanPitch(const xm::Module& module, int channel, int order, int instrument) {
  // Working from per-row soundings makes the mean weight each note by how long it is held. A
  // glided note counts as its target pitch.
  const std::vector<Sounding> rows = SoundingByRow(module, channel);
  const int begin = OrderStart(module, order);
  const int end = begin + PatternOf(module, order).rows;
  double sum = 0;
  int count = 0;
  for (int row = begin; row < end; ++row) {
    const Sounding& s = rows[static_cast<std::size_t>(row)];
    if (s.note == 0 || s.instrument != instrument) continue;
    sum += s.note;
    ++count;
  }
  // Returns 0 when the instrument never sounds on that channel in that order.
  return count ? sum / count : 0;
}

}  // namespace song
