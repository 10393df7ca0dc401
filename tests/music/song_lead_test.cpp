// The lead as libxmp renders it alone: notes that follow each other with
// no hole and on their rows, accents that stand out, an echo in the
// verses, and high held notes that breathe instead of fluttering. The
// figures come from song_figures.h, which song_figures prints for any
// module.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "song_figures.h"
#include "song_layout.h"

namespace {

using song::Rendering;
using song::RenderWithLibxmp;

xm::Module Song() { return xm::Read(song::EmbeddedSong().data(), song::EmbeddedSong().size()); }

std::string Where(int order, int row) { return "order " + std::to_string(order) + " row " + std::to_string(row); }

// A note struck right after another starts on its row (within 5 ms) and
// the lead never drops under -60 dBFS for more than 3 ms between them: an
// envelope that began at 0 once left 18 ms of silence before every note.
TEST(SongLead, NotesFollowEachOtherWithoutAHoleAndOnTheirRows) {
  const std::vector<song::LeadJoin> joins = song::LeadJoins(Song(), RenderWithLibxmp({song::kLead}));
  for (const song::LeadJoin& join : joins) {
    EXPECT_LE(join.quietMs, 3.0) << Where(join.order, join.row);
    EXPECT_LE(join.onsetMs, 5.0) << Where(join.order, join.row);
  }
  EXPECT_GE(joins.size(), 100u);
}

// Every order the lead plays in has accents (its loudest notes) and plain
// notes, and the accents start at least 3 dB louder.
TEST(SongLead, AccentsStandThreeDecibelsOverTheOtherNotes) {
  const std::vector<song::Accents> orders = song::LeadAccents(Song(), RenderWithLibxmp({song::kLead}));
  for (const song::Accents& a : orders) {
    EXPECT_GT(a.accented, 0) << "order " << a.order;
    EXPECT_GT(a.plain, 0) << "order " << a.order;
    EXPECT_GE(a.liftDb, 3.0) << "order " << a.order;
  }
  EXPECT_GE(orders.size(), 6u);
}

// In the verses the lead sounds again on the channel the verses leave
// idle: every note and key off three rows later and nothing else there,
// 8 to 10 LU under the lead, on the other side of the stereo field; and
// with it the verses are wider, left and right correlated 0.85 at most.
TEST(SongLead, TheVersesEchoTheLeadThreeRowsLaterSofterOnTheOtherSide) {
  const xm::Module module = Song();
  const std::set<int> echoChannels = song::ChannelsOf(module, "lead echo");
  ASSERT_EQ(echoChannels.size(), 1u);
  const int channel = *echoChannels.begin();
  const Rendering mix = RenderWithLibxmp();
  const Rendering lead = RenderWithLibxmp({song::kLead});
  const Rendering echo = RenderWithLibxmp({channel});
  for (int verse : song::kVerses) {
    const song::Echo e = song::VerseEcho(module, verse, channel, 3, lead, echo);
    EXPECT_GE(e.leadEvents, 20) << "order " << verse;
    EXPECT_EQ(e.echoed, e.leadEvents) << "order " << verse;
    EXPECT_EQ(e.others, 0) << "order " << verse;
    EXPECT_GE(e.underLeadLu, -10.0) << "order " << verse;
    EXPECT_LE(e.underLeadLu, -8.0) << "order " << verse;
    EXPECT_LT(e.leadSideDb * e.echoSideDb, 0.0) << "order " << verse << ": lead " << e.leadSideDb << " dB, echo "
                                                << e.echoSideDb << " dB left of right";
    EXPECT_GE(std::abs(e.echoSideDb), 6.0) << "order " << verse;
    EXPECT_LE(song::Correlation(mix, song::OrderSpan(mix, verse)), 0.85) << "order " << verse;
  }
}

// On its notes from C-6 up the lead's timbre moves slowly: the strongest
// movement of its level is at 8 Hz or less (a 64-cycle loop once made it
// a flutter of 16 to 21 Hz), while its harmonics still move by 6 dB or
// more against the fundamental over the held note.
TEST(SongLead, HighHeldNotesBreatheSlowlyWhileTheirHarmonicsMove) {
  const std::vector<song::HighNote> notes = song::HighHeldNotes(Song(), RenderWithLibxmp({song::kLead}));
  for (const song::HighNote& note : notes) {
    const std::string where = "note " + std::to_string(note.note) + " at " + Where(note.order, note.row);
    EXPECT_LE(note.modulation.hertz, 8.0) << where;
    EXPECT_GE(note.harmonicSwingDb, 6.0) << where;
  }
  EXPECT_GE(notes.size(), 4u);
}

}  // namespace
