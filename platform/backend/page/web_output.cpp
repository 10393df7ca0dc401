// The page's output: a Web Audio context that pulls each block of sound
// from the playing song on the page's own thread, between frames. Where
// the browser holds sound back until a gesture, playing waits for the
// page's start prompt, so picture and sound begin together.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "music_output.h"
#include "page_calls.h"
#include "page_parts.h"

namespace player {

namespace {

// The most the page asks for at once (its blocks are 4096 frames).
constexpr int kMaxPullFrames = 8192;

class PageOutput;
PageOutput* openOutput = nullptr;

class PageOutput final : public Output {
 public:
  PageOutput() : buffer_(kMaxPullFrames * 2) { openOutput = this; }

  ~PageOutput() override {
    openOutput = nullptr;
    platform::web::ClosePageAudio();
  }

  bool Play(PlayerSong* song) override {
    mixing_ = song;
    if (pulling_) return true;
    platform::web::StartPageAudio();
    platform::web::PullPageAudio(Mix, buffer_.data(), kMaxPullFrames);
    pulling_ = true;
    return true;
  }

  // Mixing happens on this same thread, between frames: it has let go.
  bool Stop() override {
    mixing_ = nullptr;
    return true;
  }

 private:
  static void Mix(std::int16_t* out, int frames) {
    PlayerSong* song = openOutput ? openOutput->mixing_ : nullptr;
    if (song)
      MixSong(song, out, frames);
    else
      std::memset(out, 0, static_cast<std::size_t>(frames) * 4);
  }

  std::vector<std::int16_t> buffer_;
  PlayerSong* mixing_ = nullptr;
  bool pulling_ = false;
};

}  // namespace

std::unique_ptr<Output> CreatePageOutput(int mixRate) {
  if (!platform::web::OpenPageAudio(mixRate)) return nullptr;
  return std::make_unique<PageOutput>();
}

}  // namespace player
