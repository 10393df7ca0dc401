// Prints every figure the song tests hold a module to, as libxmp and
// libopenmpt render it, so that two versions of the song can be set side
// by side:
//   song_figures <song.xm>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <vector>

#include "second_player_rendering.h"
#include "song_figures.h"
#include "song_layout.h"

namespace {

using namespace song;

// Pairs a printed name with a render function of the signature both players share, so PrintAir and
// PrintMix can run one loop over them.
struct Players {
  const char* name;
  Rendering (*render)(const std::set<int>&, std::span<const unsigned char>);
};
// Libxmp comes first, so its lines print before libopenmpt's.
constexpr Players kPlayers[] = {{"libxmp", RenderWithLibxmp}, {"libopenmpt", RenderWithLibopenmpt}};

void PrintHook(const xm::Module& module) {
  const std::vector<Statement> statements = HookStatements(module);
  // Times are printed in seconds and transpositions with their sign.
  std::printf("hook: %zu statements of its first bar a pass\n", statements.size());
  for (const Statement& s : statements)
    std::printf("  order %d channel %d bar %d, %+d semitones, %.2f to %.2f s\n", s.order, s.channel, s.bar,
                s.transposition, s.begins, s.ends);
}

void PrintLead(const xm::Module& module, const Rendering& lead) {
  const std::vector<LeadJoin> joins = LeadJoins(module, lead);
  double quiet = 0, late = 0;
  int quietOver = 0, lateOver = 0;
  // Only the worst quiet time and the worst onset are kept, along with counts of joins over 3 ms
  // and 5 ms, the limits the lead test holds them to. Each comparison adds 0 or 1.
  for (const LeadJoin& j : joins) {
    quiet = std::max(quiet, j.quietMs), late = std::max(late, j.onsetMs);
    quietOver += j.quietMs > 3, lateOver += j.onsetMs > 5;
  }
  std::printf("lead: %zu notes struck after a note: under -60 dBFS up to %.1f ms (%d over 3 ms), "
              "onsets up to %.1f ms late (%d over 5 ms)\n",
              joins.size(), quiet, quietOver, late, lateOver);
  for (const Accents& a : LeadAccents(module, lead))
    std::printf("  order %d: %d accented, %d plain notes, accents %+.2f dB\n", a.order, a.accented, a.plain, a.liftDb);
  for (const HighNote& n : HighHeldNotes(module, lead))
    std::printf("  note %d held at order %d row %d: level moves most at %.2f Hz (%.2f dB), harmonics swing %.1f dB\n",
                n.note, n.order, n.row, n.modulation.hertz, n.modulation.depthDb, n.harmonicSwingDb);
  const int instrument = module.InstrumentNamed("lead");
  std::printf("  mean pitch by order (note numbers, 61 is C-5):");
  // MeanPitch is printed for every order from 0 to kOrders − 1, including orders where the lead
  // may not play.
  for (int order = 0; order < kOrders; ++order) std::printf(" %d: %.2f", order, MeanPitch(module, kLead, order, instrument));
  std::printf("\n");
}

void PrintEcho(const xm::Module& module, std::span<const unsigned char> bytes, const Rendering& mix,
               const Rendering& lead) {
  const std::set<int> channels = ChannelsOf(module, "lead echo");
  // If the instrument named "lead echo" is on exactly one channel, that channel is measured;
  // otherwise kArpeggio is, so a module without a single echo channel still gets figures.
  const int channel = channels.size() == 1 ? *channels.begin() : kArpeggio;
  const Rendering echo = RenderWithLibxmp({channel}, bytes);
  for (int verse : kVerses) {
    // Three rows is the echo delay the lead test checks. The correlation is the whole mix's, taken
    // over the verse.
    const Echo e = VerseEcho(module, verse, channel, 3, lead, echo);
    const Span span = OrderSpan(mix, verse);
    std::printf("echo in order %d on channel %d: %d of %d lead events 3 rows later, %d others, %.2f LU against "
                "the lead, sides lead %+.2f dB echo %+.2f dB; the mix's left/right correlation %.3f\n",
                verse, channel, e.echoed, e.leadEvents, e.others, e.underLeadLu, e.leadSideDb, e.echoSideDb,
                Correlation(mix, span));
  }
}

void PrintDrums(std::span<const unsigned char> bytes, const Rendering& lead) {
  const Rendering drums = RenderWithLibxmp({kDrums}, bytes);
  for (int chorus : kChoruses)
    std::printf("chorus %d: drums %+.2f LU against the lead, block-gated at 100 ms\n", chorus,
                BlockGatedDifference(lead, drums, OrderSpan(lead, chorus), Milliseconds(100)));
}

void PrintAir(const xm::Module& module, std::span<const unsigned char> bytes) {
  for (const Players& player : kPlayers) {
    // Each player renders the drums channel, the cymbal channel and the full mix itself, so every
    // figure on the line comes from that player.
    const Rendering drums = player.render({kDrums}, bytes);
    const Rendering cymbal = player.render({kCymbal}, bytes);
    const Rendering mix = player.render({}, bytes);
    // Snare hits are measured over at most 0.3 s and crashes over at most 2 s. ShareAbove gives
    // 0..1, printed as a percentage.
    std::printf("%s: above 5 kHz: snare %.1f%%, crash %.1f%%; 5-10 kHz share of the choruses:", player.name,
                100 * ShareAbove(drums, StruckSpans(module, drums, kDrums, "snare", 0.3), 5000),
                100 * ShareAbove(cymbal, StruckSpans(module, cymbal, kCymbal, "crash", 2.0), 5000));
    for (int chorus : kChoruses) std::printf(" %.2f dB", BandShareDb(mix, OrderSpan(mix, chorus), 5000, 10000));
    std::printf("\n");
  }
}

void PrintMix(std::span<const unsigned char> bytes) {
  for (const Players& player : kPlayers) {
    const Rendering mix = player.render({}, bytes);
    // The seam difference is taken over half a second and over two seconds on either side of the
    // restart, and loudness is taken over the first half second.
    std::printf("%s: seam %+.2f LU over 0.5 s, %+.2f LU over 2 s; first 0.5 s %.2f LUFS\n", player.name,
                SeamDifference(mix, 0.5), SeamDifference(mix, 2.0), mix.Lufs(0, kRate / 2));
    std::printf("  order  LUFS   RMS dB  peak dB  left-right dB  correlation\n");
    // One row per order, each over that order's first-pass frames.
    for (int order = 0; order < kOrders; ++order) {
      const Span span = OrderSpan(mix, order);
      std::printf("  %5d %6.2f %7.2f %8.2f %+14.2f %12.3f\n", order, mix.Lufs(span.begin, span.end),
                  mix.RmsDb(span.begin, span.end), mix.PeakDb(span.begin, span.end), SideBalanceDb(mix, span),
                  Correlation(mix, span));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Exit status is 2 for wrong usage, 1 for a missing, unreadable or empty file or any
  // std::exception, and 0 otherwise.
  if (argc != 2) {
    std::fprintf(stderr, "usage: song_figures <song.xm>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  // A file that cannot be opened leaves the stream failed and the vector empty, so it is reported
  // the same way as an empty file.
  const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (file.empty()) {
    std::fprintf(stderr, "song_figures: cannot read %s\n", argv[1]);
    return 1;
  }
  // Any std::exception thrown while reading, rendering or measuring is printed to stderr and ends
  // the run with status 1.
  try {
    const std::span<const unsigned char> bytes(file);
    const xm::Module module = xm::Read(file.data(), file.size());
    std::printf("%s: %zu bytes\n", argv[1], file.size());
    // The full mix and the lead alone are rendered once by libxmp and shared by the steps below;
    // the other steps render the channel sets they need.
    const Rendering mix = RenderWithLibxmp({}, bytes);
    const Rendering lead = RenderWithLibxmp({kLead}, bytes);
    PrintHook(module);
    PrintLead(module, lead);
    PrintEcho(module, bytes, mix, lead);
    PrintDrums(bytes, lead);
    PrintAir(module, bytes);
    PrintMix(bytes);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "song_figures: %s\n", error.what());
    return 1;
  }
  return 0;
}
