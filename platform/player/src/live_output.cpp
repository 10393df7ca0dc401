// The live output: an SDL2 audio device whose callback thread mixes the
// playing song. SDL runs that thread at high priority, so the mix keeps up
// while the main thread renders without pause.
#include <SDL.h>

#include <cstring>
#include <memory>

#include "output.h"
#include "song.h"

namespace player {

namespace {

// About 23 ms at 44.1 kHz: short enough to start promptly, long enough not
// to starve when a frame takes a while.
constexpr Uint16 kBufferFrames = 1024;

class LiveOutput final : public Output {
 public:
  static std::unique_ptr<Output> Open(int mixRate) {
    // Counted by SDL: this pairs with the SDL_QuitSubSystem in the
    // destructor and leaves any other user of the audio subsystem alone.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    std::unique_ptr<LiveOutput> output(new LiveOutput);
    SDL_AudioSpec wanted = {};
    wanted.freq = mixRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = FillAudio;
    wanted.userdata = output.get();
    // No changes allowed: SDL converts to whatever the device really does.
    output->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (output->device_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    return output;
  }

  ~LiveOutput() override {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void Play(PlayerSong* song) override {
    SDL_LockAudioDevice(device_);
    mixing_ = song;
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
  }

  // The callback runs under the device lock, so once we hold it the
  // callback has finished and the next one finds no song.
  void Stop() override {
    SDL_PauseAudioDevice(device_, 1);
    SDL_LockAudioDevice(device_);
    mixing_ = nullptr;
    SDL_UnlockAudioDevice(device_);
  }

 private:
  LiveOutput() = default;

  static void FillAudio(void* self, Uint8* stream, int bytes) {
    PlayerSong* song = static_cast<LiveOutput*>(self)->mixing_;
    if (song)
      MixSong(song, reinterpret_cast<std::int16_t*>(stream), bytes / 4);
    else
      std::memset(stream, 0, static_cast<std::size_t>(bytes));
  }

  SDL_AudioDeviceID device_ = 0;
  PlayerSong* mixing_ = nullptr;  // guarded by the device lock
};

}  // namespace

std::unique_ptr<Output> CreateLiveOutput(int mixRate) { return LiveOutput::Open(mixRate); }

}  // namespace player
