// The offline output: no device and no thread. Each presented frame renders
// the audio of the time the offline clock moved by, into a sink that the
// capture tool and tests read.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "frame_events.h"
#include "output.h"
#include "player_offline.h"
#include "song.h"

namespace {

bool outputFault = false;
bool listening = false;
bool outputOpen = false;
int rate = 0;
PlayerSong* mixing = nullptr;
std::vector<std::int16_t> sink;

// Audio is due for the clock time since the output opened; counting from
// there, not frame by frame, lets no rounding accumulate. An audio frame
// is one stereo pair of samples.
LONGLONG openedAtCount = 0;
std::int64_t audioFramesDone = 0;

LONGLONG ClockCount() {
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  return count.QuadPart;
}

LONGLONG ClockFrequency() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

void Render(std::int64_t audioFrames) {
  if (audioFrames <= 0) return;
  const std::size_t start = sink.size();
  sink.resize(start + static_cast<std::size_t>(audioFrames) * 2);  // zeros: silence when nothing plays
  if (mixing) player::MixSong(mixing, sink.data() + start, static_cast<int>(audioFrames));
}

void OnFramePresented() {
  if (!outputOpen) return;
  const std::int64_t due = (ClockCount() - openedAtCount) * rate / ClockFrequency();
  Render(due - audioFramesDone);
  if (due > audioFramesDone) audioFramesDone = due;
}

bool Open(int mixRate) {
  if (outputFault) return false;
  if (!listening) {
    platform::internal::AddFrameListener(OnFramePresented);
    listening = true;
  }
  outputOpen = true;
  rate = mixRate;
  sink.clear();
  openedAtCount = ClockCount();
  audioFramesDone = 0;
  return true;
}

void Play(PlayerSong* song) { mixing = song; }
void Stop() { mixing = nullptr; }
void Close() { outputOpen = false; }

}  // namespace

namespace player {
const OutputBackend offlineOutput = {Open, Play, Stop, Close};
}

namespace offline {

void FailPlayerOutput(bool fail) { outputFault = fail; }

const std::vector<std::int16_t>& RenderedMusic() { return sink; }

void RenderMusicSeconds(double seconds) {
  if (outputOpen) Render(static_cast<std::int64_t>(seconds * rate + 0.5));
}

SongPosition PlayingPosition() {
  SongPosition position = {-1, -1};
  if (mixing) player::SongPosition(mixing, &position.order, &position.row);
  return position;
}

}  // namespace offline
