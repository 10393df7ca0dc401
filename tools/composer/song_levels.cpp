// Listens to a module the way the intro plays it, through the module
// player's offline backend, and prints peak and RMS level per order, then
// the first two orders after the loop and the levels either side of the
// loop's seam. A peak at 0.00 dBFS means the mix clipped.
//   song_levels <song.xm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <module_player.h>
#include <platform/backend.h>
#include <player_offline.h>

namespace {

// The module in memory, served through the player's file callbacks.
std::vector<unsigned char> module;
// Each Open gets its own read position into the one shared `module` buffer, so several open
// handles do not disturb each other; Close frees it.
struct Reader {
  long position;
};

void* Open(const char*) { return new Reader{0}; }
void Close(void* handle) { delete static_cast<Reader*>(handle); }
// Copies the smaller of `count` and the bytes left, and nothing for a negative count, then returns
// how many bytes it copied, which is 0 at the end. For example, a 100-byte module read at position
// 90 with count 32 copies 10.
int Read(void* buffer, int count, void* handle) {
  auto* reader = static_cast<Reader*>(handle);
  const long left = static_cast<long>(module.size()) - reader->position;
  const long copied = count < 0 ? 0 : (count < left ? count : left);
  std::memcpy(buffer, module.data() + reader->position, static_cast<std::size_t>(copied));
  reader->position += copied;
  return static_cast<int>(copied);
}
// Mode 0 counts from the start, mode 1 from the current position, any other mode from the end, and
// the result is clamped to 0..size. For example, size 100, mode 2, offset 5 gives 105, which is
// held at 100.
void Seek(void* handle, int offset, int mode) {
  auto* reader = static_cast<Reader*>(handle);
  const long size = static_cast<long>(module.size());
  long position = mode == 0 ? offset : mode == 1 ? reader->position + offset : size + offset;
  reader->position = position < 0 ? 0 : position > size ? size : position;
}
int Tell(void* handle) { return static_cast<int>(static_cast<Reader*>(handle)->position); }

constexpr int kRate = 44100;
constexpr int kTickFrames = kRate / 50;  // one tick at 125 BPM: 20 ms

// Accumulates one stretch of audio: its largest absolute sample, and a sum of squares for the RMS.
struct Level {
  double peak = 0;
  double sumOfSquares = 0;
  long samples = 0;
  void Add(double value) {
    peak = std::fmax(peak, std::fabs(value));
    sumOfSquares += value * value;
    ++samples;
  }
  // Peak dB is 20 log10 and RMS dB is 10 log10 of the mean square; the tiny addends keep silence
  // finite. Seconds divides by 2 because two interleaved channels are counted.
  void Print(const char* label, int order) const {
    std::printf("%-6s %5d %9.2f %9.2f %8.2f\n", label, order, 20 * std::log10(peak + 1e-12),
                10 * std::log10(sumOfSquares / samples + 1e-24), samples / 2.0 / kRate);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: song_levels <song.xm>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  module.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());

  platform::SelectBackend(platform::Backend::Offline);
  PlayerInstallFileCallbacks(Open, Close, Read, Seek, Tell);
  // Output must be initialised before the song loads, and a failed initialisation is reported the
  // same way as a song that fails to load.
  PlayerSong* song = PlayerInitOutput(kRate, 0) ? PlayerLoadSong(nullptr, nullptr) : nullptr;
  if (!song || !PlayerPlaySong(song)) {
    std::fprintf(stderr, "song_levels: %s does not play\n", argv[1]);
    return 1;
  }

  std::vector<Level> firstPass;
  std::vector<Level> afterLoop;
  Level beforeSeam;
  Level afterSeam;
  constexpr int kSeamTicks = 25;  // half a second either side
  std::vector<std::vector<double>> lastTicks;
  int lastOrder = -1;
  bool looped = false;
  std::vector<std::int16_t> music;  // the tick just rendered
  offline::SetMusicSink([&music](const std::int16_t* samples, std::size_t count) {
    music.insert(music.end(), samples, samples + count);
  });
  // Renders one 882-frame tick at a time and reads the order afterwards, so each tick counts
  // toward the order playing at its end. A drop in order marks the jump back to the restart.
  // Stopping at order 3 of the looped pass leaves afterLoop with orders 1 and 2.
  for (;;) {
    music.clear();
    offline::RenderMusicSeconds(static_cast<double>(kTickFrames) / kRate);
    const int order = offline::PlayingPosition().order;
    if (order < lastOrder) looped = true;
    lastOrder = order;
    if (looped && order >= 3) break;
    std::vector<Level>& pass = looped ? afterLoop : firstPass;
    if (pass.size() <= static_cast<std::size_t>(order)) pass.resize(order + 1);
    std::vector<double> tick;
    for (std::int16_t sample : music) tick.push_back(sample / 32768.0);
    for (double value : tick) pass[order].Add(value);
    // Before the loop, keeps a sliding window of the last 25 ticks. After it, fills afterSeam
    // until it holds 2 × 882 × 25 = 44100 samples, the same half second.
    if (!looped) {
      lastTicks.push_back(tick);
      if (lastTicks.size() > kSeamTicks) lastTicks.erase(lastTicks.begin());
    } else if (afterSeam.samples < 2L * kTickFrames * kSeamTicks) {
      for (double value : tick) afterSeam.Add(value);
    }
  }
  for (const auto& tick : lastTicks)
    for (double value : tick) beforeSeam.Add(value);

  std::printf("%-6s %5s %9s %9s %8s\n", "pass", "order", "peak dB", "rms dB", "seconds");
  for (std::size_t order = 0; order < firstPass.size(); ++order) firstPass[order].Print("first", static_cast<int>(order));
  for (std::size_t order = 1; order < afterLoop.size(); ++order) afterLoop[order].Print("loop", static_cast<int>(order));
  // The window before the seam is labelled with the last order of the first pass.
  beforeSeam.Print("<seam", static_cast<int>(firstPass.size()) - 1);
  afterSeam.Print("seam>", 1);

  PlayerFreeSong(song);
  PlayerCloseOutput();
  return 0;
}
