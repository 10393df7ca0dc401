// The figures a listener measured the song by, each worked out from the
// module (song_score.h) and its renderings (song_measures.h) in one way for
// the tests and for song_figures, which prints them for any module.
#pragma once

#include <string>
#include <vector>

#include "song_measures.h"
#include "song_rendering.h"
#include "song_score.h"
#include "xm_file.h"

namespace song {

// Two lead notes in a row, the second struck: how long the lead falls
// under -60 dBFS from just after the first note's start to just after the
// second's, and how late the second starts after its row.
struct LeadJoin {
  int order = 0, row = 0;  // the second note's
  double quietMs = 0, onsetMs = 0;
};
std::vector<LeadJoin> LeadJoins(const xm::Module& module, const Rendering& lead);

// Per order, the lead's struck notes at the order's highest volume (its
// accents) against the others: how many of each, and how much louder the
// accents' first 60 ms are on average, in dB.
struct Accents {
  int order = 0;
  int accented = 0, plain = 0;
  double liftDb = 0;
};
std::vector<Accents> LeadAccents(const xm::Module& module, const Rendering& lead);

// In a verse: how many of the lead's notes and key offs sound again
// `rows` later on `channel` (where there is room before the order ends),
// what else that channel plays there, and the echo's loudness and side
// against the lead's.
struct Echo {
  int leadEvents = 0, echoed = 0, others = 0;
  double underLeadLu = 0;  // the echo's loudness less the lead's, over the order
  double leadSideDb = 0, echoSideDb = 0;  // SideBalanceDb of each alone
};
Echo VerseEcho(const xm::Module& module, int order, int channel, int rows, const Rendering& lead,
               const Rendering& echo);

// Each lead note from C-6 up held for six rows or more: its strongest
// level movement and how far its harmonics move, from 150 ms after it
// starts to its end.
struct HighNote {
  int order = 0, row = 0, note = 0;
  LevelModulation modulation;
  double harmonicSwingDb = 0;
};
std::vector<HighNote> HighHeldNotes(const xm::Module& module, const Rendering& lead);

// Loudness of the `seconds` after the restart less that of the `seconds`
// before it, in LU.
double SeamDifference(const Rendering& rendering, double seconds);

// Each note `instrument` strikes on `channel` in the first pass, from its
// row until the channel's next event, `longestSeconds` at most.
std::vector<Span> StruckSpans(const xm::Module& module, const Rendering& rendering, int channel,
                              const std::string& instrument, double longestSeconds);

// The frames of an order on the first pass.
Span OrderSpan(const Rendering& rendering, int order);

}  // namespace song
