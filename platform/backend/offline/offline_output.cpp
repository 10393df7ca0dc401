// The offline output: no device and no thread. Each presented frame renders
// the audio of the time the offline clock moved by and hands it to the
// music sink that the capture tool and tests set, a piece at a time.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "frame_events.h"
#include "music_output.h"
#include "offline_parts.h"
#include "player_offline.h"
#include "song.h"

namespace player {

namespace {

class OfflineOutput;

// The most audio frames mixed at once: the rendering of any span, a
// second at 1 fps or an hour at once, goes through this much memory.
constexpr std::int64_t kPieceFrames = 4096;

bool outputFault = false;
offline::MusicSink sink;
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
    songPlayed = false;
    openOutput = this;
  }

  ~OfflineOutput() override { openOutput = nullptr; }

  bool Play(PlayerSong* song) override {
    mixing_ = song;
    songPlayed = true;
    return true;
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
    while (audioFrames > 0) {
      const std::int64_t frames = std::min(audioFrames, kPieceFrames);
      const std::size_t samples = static_cast<std::size_t>(frames) * 2;
      if (mixing_)
        MixSong(mixing_, piece_.data(), static_cast<int>(frames));
      else
        std::fill_n(piece_.data(), samples, std::int16_t{0});
      if (sink) sink(piece_.data(), samples);
      audioFrames -= frames;
    }
  }

  int Rate() const { return rate_; }
  PlayerSong* Mixing() const { return mixing_; }

 private:
  const int rate_;
  const LONGLONG openedAtCount_;
  std::int64_t audioFramesDone_ = 0;
  PlayerSong* mixing_ = nullptr;
  std::array<std::int16_t, kPieceFrames * 2> piece_;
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

void SetMusicSink(MusicSink sink) { player::sink = std::move(sink); }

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
