// The offline output: no device and no thread. Each presented frame renders
// the audio of the time the offline clock moved by, into a sink that the
// capture tool and tests read.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "frame_events.h"
#include "output.h"
#include "player_offline.h"
#include "song.h"

namespace player {

namespace {

class OfflineOutput;

bool outputFault = false;
std::vector<std::int16_t> sink;
bool songPlayed = false;
OfflineOutput* openOutput = nullptr;  // the one that presented frames feed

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

class OfflineOutput final : public Output {
 public:
  explicit OfflineOutput(int mixRate) : rate_(mixRate), openedAtCount_(ClockCount()) {
    sink.clear();
    songPlayed = false;
    openOutput = this;
  }

  ~OfflineOutput() override { openOutput = nullptr; }

  void Play(PlayerSong* song) override {
    mixing_ = song;
    songPlayed = true;
  }
  bool Stop() override {
    mixing_ = nullptr;
    return true;
  }

  // Audio is due for the clock time since the output opened; counting from
  // there, not frame by frame, lets no rounding accumulate. An audio frame
  // is one stereo pair of samples.
  void RenderDue() {
    const std::int64_t due = (ClockCount() - openedAtCount_) * rate_ / ClockFrequency();
    Render(due - audioFramesDone_);
    if (due > audioFramesDone_) audioFramesDone_ = due;
  }

  void Render(std::int64_t audioFrames) {
    if (audioFrames <= 0) return;
    const std::size_t start = sink.size();
    sink.resize(start + static_cast<std::size_t>(audioFrames) * 2);  // zeros: silence when nothing plays
    if (mixing_) MixSong(mixing_, sink.data() + start, static_cast<int>(audioFrames));
  }

  int Rate() const { return rate_; }
  PlayerSong* Mixing() const { return mixing_; }

 private:
  const int rate_;
  const LONGLONG openedAtCount_;
  std::int64_t audioFramesDone_ = 0;
  PlayerSong* mixing_ = nullptr;
};

void OnFramePresented() {
  if (openOutput) openOutput->RenderDue();
}

}  // namespace

std::unique_ptr<Output> CreateOfflineOutput(int mixRate) {
  if (outputFault) return nullptr;
  static bool listening = false;
  if (!listening) {
    platform::internal::AddFrameListener(OnFramePresented);
    listening = true;
  }
  return std::make_unique<OfflineOutput>(mixRate);
}

}  // namespace player

namespace offline {

void FailPlayerOutput(bool fail) { player::outputFault = fail; }

const std::vector<std::int16_t>& RenderedMusic() { return player::sink; }

bool SongPlayed() { return player::songPlayed; }

void RenderMusicSeconds(double seconds) {
  player::OfflineOutput* output = player::openOutput;
  if (output) output->Render(static_cast<std::int64_t>(seconds * output->Rate() + 0.5));
}

SongPosition PlayingPosition() {
  SongPosition position = {-1, -1};
  const player::OfflineOutput* output = player::openOutput;
  if (output && output->Mixing()) player::SongPosition(output->Mixing(), &position.order, &position.row);
  return position;
}

}  // namespace offline
