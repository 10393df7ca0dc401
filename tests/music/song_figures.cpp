/*
 * Turns the module's note events into frame positions in a rendering and applies the song_measures
 * functions there. Begin places a note at its row's first frame through Rendering::RowBegin. EndOf
 * places its end by walking the orders with OrderStart until it finds the order holding that row.
 * Each function reads the events in the order ChannelNotes returns them and reads only the
 * renderings it is given, so those renderings must come from the same module as the events.
 */
#include "song_figures.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace song {

namespace {

constexpr int kHighNotesFrom = 73;  // C-6
// A note must last at least this many rows to count as held for HighHeldNotes.
constexpr int kHeldRows = 6;

std::size_t Begin(const Rendering& rendering, const NoteEvent& event) { return rendering.RowBegin(event.order, event.row); }

std::size_t EndOf(const xm::Module& module, const Rendering& rendering, const NoteEvent& event) {
  // The note ends at row at + rows. The first order whose successor starts after that row holds
  // it, and the frame is that row's within the order. A note that runs past every order ends at
  // OrderBegin(1, 1), the frame SeamDifference takes as the restart.
  const int end = event.at + event.rows;
  for (int order = 0; order < static_cast<int>(module.orders.size()); ++order)
    if (end < OrderStart(module, order + 1)) return rendering.RowBegin(order, end - OrderStart(module, order));
  return rendering.OrderBegin(1, 1);
}

// Key offs and other instruments' events on the lead channel are not lead notes.
bool IsLeadNote(const NoteEvent& event, int lead) { return event.note != kKeyOff && event.instrument == lead; }

}  // namespace

Span OrderSpan(const Rendering& rendering, int order) { return {rendering.OrderBegin(order), rendering.OrderEnd(order)}; }

std::vector<LeadJoin> LeadJoins(const xm::Module& module, const Rendering& lead) {
  const int instrument = module.InstrumentNamed("lead");
  const std::vector<NoteEvent> events = ChannelNotes(module, kLead);
  std::vector<LeadJoin> joins;
  // Each event is paired with the one before it, so fewer than two events give no joins. The quiet
  // window runs from 25 ms into the first note to 25 ms into the second. The onset is looked for
  // in the second note's first 60 ms.
  for (std::size_t i = 1; i < events.size(); ++i) {
    const NoteEvent& first = events[i - 1];
    const NoteEvent& second = events[i];
    if (!IsLeadNote(first, instrument) || !IsLeadNote(second, instrument) || !second.struck) continue;
    const std::size_t row = Begin(lead, second);
    const double quiet = QuietMs(lead, {Begin(lead, first) + Milliseconds(25), row + Milliseconds(25)}, -60);
    joins.push_back({second.order, second.row, quiet, OnsetMs(lead, row, row + Milliseconds(60))});
  }
  return joins;
}

std::vector<Accents> LeadAccents(const xm::Module& module, const Rendering& lead) {
  const int instrument = module.InstrumentNamed("lead");
  // A map keeps the orders ascending and lists only orders that have a struck lead note.
  std::map<int, std::vector<NoteEvent>> byOrder;
  for (const NoteEvent& event : ChannelNotes(module, kLead))
    if (IsLeadNote(event, instrument) && event.struck) byOrder[event.order].push_back(event);
  std::vector<Accents> accents;
  for (const auto& [order, notes] : byOrder) {
    // The accent level is each order's highest volume. With volumes 64, 48, 64, two notes are
    // accented and one is plain, and liftDb is the mean dB of the two less that of the one. An
    // order whose notes all share a volume has no plain notes and keeps liftDb at 0.
    int loudest = 0;
    for (const NoteEvent& note : notes) loudest = std::max(loudest, note.volume);
    Accents a{order};
    double accentedDb = 0, plainDb = 0;
    for (const NoteEvent& note : notes) {
      const std::size_t begin = Begin(lead, note);
      const double db = lead.RmsDb(begin, begin + Milliseconds(60));
      if (note.volume == loudest) ++a.accented, accentedDb += db;
      else ++a.plain, plainDb += db;
    }
    if (a.accented > 0 && a.plain > 0) a.liftDb = accentedDb / a.accented - plainDb / a.plain;
    accents.push_back(a);
  }
  return accents;
}

Echo VerseEcho(const xm::Module& module, int order, int channel, int rows, const Rendering& lead,
               const Rendering& echo) {
  const int orderRows = module.patterns[static_cast<std::size_t>(module.orders[static_cast<std::size_t>(order)])].rows;
  std::map<int, int> echoes;  // row: note
  // A later event on the same echo row replaces an earlier one.
  for (const NoteEvent& event : ChannelNotes(module, channel))
    if (event.order == order) echoes[event.row] = event.note;
  Echo e;
  for (const NoteEvent& event : ChannelNotes(module, kLead)) {
    if (event.order != order || event.row + rows >= orderRows) continue;
    ++e.leadEvents;
    // Only note values are compared, so a key off matches a key off. A matched row is erased so it
    // serves one lead event. What is left over counts as others, including echo events in the
    // order's first `rows` rows. E.g. with rows 3, a lead note 61 at row 4 looks for note 61 at
    // row 7.
    const auto found = echoes.find(event.row + rows);
    if (found != echoes.end() && found->second == event.note) {
      ++e.echoed;
      echoes.erase(found);
    }
  }
  e.others = static_cast<int>(echoes.size());
  // The lead's order span is used for the echo rendering too, so both are measured over the same
  // frames.
  const Span span = OrderSpan(lead, order);
  e.underLeadLu = echo.Lufs(span.begin, span.end) - lead.Lufs(span.begin, span.end);
  e.leadSideDb = SideBalanceDb(lead, span);
  e.echoSideDb = SideBalanceDb(echo, span);
  return e;
}

std::vector<HighNote> HighHeldNotes(const xm::Module& module, const Rendering& lead) {
  const int instrument = module.InstrumentNamed("lead");
  std::vector<HighNote> notes;
  for (const NoteEvent& event : ChannelNotes(module, kLead)) {
    if (!IsLeadNote(event, instrument) || event.note < kHighNotesFrom || event.rows < kHeldRows) continue;
    // The span skips the first 150 ms of attack. The pitch puts note 58 at 440 Hz, so C-6 (73) is
    // 440 · 2^(15/12) ≈ 1046.5 Hz.
    const Span span{Begin(lead, event) + Milliseconds(150), EndOf(module, lead, event)};
    const double hertz = 440 * std::pow(2.0, (event.note - 58) / 12.0);
    notes.push_back({event.order, event.row, event.note, StrongestLevelModulation(lead, span, 2, 40),
                     HarmonicSwingDb(lead, span, hertz)});
  }
  return notes;
}

double SeamDifference(const Rendering& rendering, double seconds) {
  // A positive result means the audio after the restart is louder than what leads into it.
  const std::size_t seam = rendering.OrderBegin(1, 1);
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  return rendering.Lufs(seam, seam + frames) - rendering.Lufs(seam - frames, seam);
}

std::vector<Span> StruckSpans(const xm::Module& module, const Rendering& rendering, int channel,
                              const std::string& instrument, double longestSeconds) {
  const int number = module.InstrumentNamed(instrument);
  const auto longest = static_cast<std::size_t>(longestSeconds * kRate);
  std::vector<Span> spans;
  for (const NoteEvent& event : ChannelNotes(module, channel)) {
    // Every note of the instrument counts, struck or not. Each span is cut to `longestSeconds`,
    // e.g. 0.3 s for the snare.
    if (event.note == kKeyOff || event.instrument != number) continue;
    const std::size_t begin = Begin(rendering, event);
    spans.push_back({begin, std::min(begin + longest, EndOf(module, rendering, event))});
  }
  return spans;
}

}  // namespace song
