// The desktop output: an SDL2 audio device fed from a ring of mixed samples.
// A mixing thread of ours renders the playing song into the ring; SDL's
// audio thread only copies out of it, silence when it runs dry. So SDL's
// thread never waits on the song. SDL's own calls may wait on the sound
// server, which can stop answering: sdl_audio_device.h bounds them. Stopping
// a song waits for our mixing thread only so long: one that does not let go
// in that time is left to it with its song, so that Shutdown always gets
// through.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <future>
#include <memory>
#include <system_error>
#include <thread>

#include "desktop_parts.h"
#include "music_output.h"
#include "sdl_audio_device.h"

namespace player {

namespace {

// About 23 ms at 44.1 kHz: short enough to start promptly.
constexpr Uint16 kDeviceFrames = 1024;
// The ring holds about 93 ms at 44.1 kHz, filled in pieces of about 12 ms:
// slack for the mixing thread beside a main thread that renders without
// pause.
constexpr std::int64_t kRingFrames = 4096;
constexpr int kMixFrames = 512;
// How long the mixing thread sleeps when the ring has no room for a piece.
constexpr auto kRingFullPause = std::chrono::milliseconds(4);
// Mixing a piece takes well under a millisecond; a thread that has not
// stopped after this is stuck for good.
constexpr auto kStopDeadline = std::chrono::seconds(1);
// A sound server answers an open within a few tenths of a second; one that
// has not in this time is taken for none, as a missing device is.
constexpr auto kOpenDeadline = std::chrono::milliseconds(2000);

// Stereo frames of interleaved 16-bit samples between one writer (the
// mixing thread) and one reader (SDL's audio thread), without a lock: each
// side moves only its own count, which only grows.
class SampleRing {
 public:
  std::int64_t Room() const { return kRingFrames - (written_.load() - read_.load(std::memory_order_acquire)); }

  // Mixes `frames` (at most Room()) of the song into the ring.
  void WriteMix(PlayerSong* song, int frames) {
    const std::int64_t at = written_.load(std::memory_order_relaxed);
    const int start = static_cast<int>(at % kRingFrames);
    const int first = std::min(frames, static_cast<int>(kRingFrames) - start);
    MixSong(song, samples_ + start * 2, first);
    if (first < frames) MixSong(song, samples_, frames - first);
    written_.store(at + frames, std::memory_order_release);
  }

  // Fills `frames` from the ring, as far as it holds them, then silence.
  void Read(std::int16_t* out, int frames) {
    const std::int64_t at = read_.load(std::memory_order_relaxed);
    const int available = static_cast<int>(std::min<std::int64_t>(
        frames, written_.load(std::memory_order_acquire) - at));
    for (int done = 0; done < available;) {
      const int start = static_cast<int>((at + done) % kRingFrames);
      const int piece = std::min(available - done, static_cast<int>(kRingFrames) - start);
      std::memcpy(out + done * 2, samples_ + start * 2, static_cast<std::size_t>(piece) * 4);
      done += piece;
    }
    std::memset(out + available * 2, 0, static_cast<std::size_t>(frames - available) * 4);
    read_.store(at + available, std::memory_order_release);
  }

 private:
  std::int16_t samples_[kRingFrames * 2] = {};
  std::atomic<std::int64_t> written_{0};
  std::atomic<std::int64_t> read_{0};
};

// One song's mixing thread. What it touches is shared with it, so that a
// thread left behind never reaches freed memory.
struct Mixer {
  std::shared_ptr<SampleRing> ring;
  PlayerSong* song;
  std::atomic<bool> stop{false};
  std::promise<void> ended;
};

void RunMixer(std::shared_ptr<Mixer> mixer) {
  // Ahead of the frames the main thread renders, as SDL puts its own audio
  // thread; where the system refuses, the ring's slack has to do.
  SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
  while (!mixer->stop.load()) {
    if (mixer->ring->Room() < kMixFrames)
      std::this_thread::sleep_for(kRingFullPause);
    else
      mixer->ring->WriteMix(mixer->song, kMixFrames);
  }
  mixer->ended.set_value();
}

class DesktopOutput final : public Output {
 public:
  static std::unique_ptr<Output> Open(int mixRate) {
    auto ring = std::make_shared<SampleRing>();
    SDL_AudioSpec wanted = {};
    wanted.freq = mixRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kDeviceFrames;
    wanted.callback = FillAudio;
    wanted.userdata = ring.get();
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open(wanted, ring, kOpenDeadline);
    if (!device) return nullptr;
    return std::unique_ptr<Output>(new DesktopOutput(std::move(device), std::move(ring)));
  }

  ~DesktopOutput() override { Stop(); }

  // Samples of a song played before may still be in the ring; they are
  // ours, not the song's, and play out first.
  bool Play(PlayerSong* song) override {
    Stop();
    auto mixer = std::make_shared<Mixer>();
    mixer->ring = ring_;
    mixer->song = song;
    try {
      std::thread(RunMixer, mixer).detach();
    } catch (const std::system_error& error) {
      // A limit on processes or on memory: the intro runs on silently.
      std::fprintf(stderr, "%s: no thread to mix the music in: %s\n", program_invocation_short_name,
                   error.code().message().c_str());
      return false;
    }
    mixer_ = std::move(mixer);
    device_->Pause(false);
    return true;
  }

  bool Stop() override {
    device_->Pause(true);
    if (!mixer_) return true;
    mixer_->stop.store(true);
    const bool ended = mixer_->ended.get_future().wait_for(kStopDeadline) == std::future_status::ready;
    mixer_.reset();
    return ended;
  }

 private:
  DesktopOutput(std::unique_ptr<SdlAudioDevice> device, std::shared_ptr<SampleRing> ring)
      : device_(std::move(device)), ring_(std::move(ring)) {}

  static void FillAudio(void* ring, Uint8* stream, int bytes) {
    static_cast<SampleRing*>(ring)->Read(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
  }

  std::unique_ptr<SdlAudioDevice> device_;
  std::shared_ptr<SampleRing> ring_;
  std::shared_ptr<Mixer> mixer_;  // while a song plays
};

}  // namespace

std::unique_ptr<Output> CreateDesktopOutput(int mixRate) { return DesktopOutput::Open(mixRate); }

}  // namespace player
