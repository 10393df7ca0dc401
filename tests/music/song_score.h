// The song's notes as its module writes them, read with the tests' own XM
// reader (xm_file.h): each channel's events over the first pass, what
// sounds on a channel row by row, the hook's statements, a line's mean
// pitch. Rows are counted from the start of the song, order after order.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "xm_file.h"

namespace song {

constexpr int kKeyOff = 97;

struct NoteEvent {
  int order = 0;
  int row = 0;         // in its order
  int at = 0;          // rows from the start of the song
  int rows = 0;        // until the channel's next event, or the end of the pass
  int note = 0;        // 1 is C-0, 49 C-4, 73 C-6; kKeyOff
  int instrument = 0;  // the channel's instrument from here on (1-based)
  int volume = 0;      // 0..64: the volume column, else the sample's own
  bool struck = false;  // a new onset: a note that does not glide (3xx) into its pitch
};

// A channel's notes and key offs, in order, through the first pass.
std::vector<NoteEvent> ChannelNotes(const xm::Module& module, int channel);

// Rows from the start of the song to the first row of `order`.
int OrderStart(const xm::Module& module, int order);

// What sounds on a channel at each row of the first pass: the note and the
// instrument that struck it, or 0 and 0 after a key off.
struct Sounding {
  int note = 0;
  int instrument = 0;
};
std::vector<Sounding> SoundingByRow(const xm::Module& module, int channel);

// Where each named instrument is struck: the set of channels, over the
// whole module.
std::set<int> ChannelsOf(const xm::Module& module, const std::string& instrument);

// A bar, on any channel, with the hook's first bar's rhythm (the rows its
// notes start on) and melody (the steps between them), `transposition`
// semitones from where the first chorus's lead plays it.
struct Statement {
  int order = 0;
  int channel = 0;
  int bar = 0;
  int transposition = 0;
  double begins = 0, ends = 0;  // seconds from the start of the song
};
std::vector<Statement> HookStatements(const xm::Module& module);

// The mean note number over the rows of `order` in which `instrument`
// sounds on `channel`; a row gliding into a note counts as that note.
double MeanPitch(const xm::Module& module, int channel, int order, int instrument);

}  // namespace song
