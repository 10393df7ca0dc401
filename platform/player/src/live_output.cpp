// The live output: an SDL2 audio device whose callback thread mixes the
// playing song. SDL runs that thread at high priority, so the mix keeps up
// while the main thread renders without pause.
#include <SDL.h>

#include <cstring>

#include "output.h"
#include "song.h"

namespace {

SDL_AudioDeviceID device = 0;
PlayerSong* mixing = nullptr;  // guarded by the device lock

// About 23 ms at 44.1 kHz: short enough to start promptly, long enough not
// to starve when a frame takes a while.
constexpr Uint16 kBufferFrames = 1024;

void FillAudio(void*, Uint8* stream, int bytes) {
  if (mixing)
    player::MixSong(mixing, reinterpret_cast<std::int16_t*>(stream), bytes / 4);
  else
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
}

bool Open(int mixRate) {
  // Counted by SDL: this pairs with the SDL_QuitSubSystem in Close and
  // leaves any other user of the audio subsystem alone.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted = {};
  wanted.freq = mixRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = kBufferFrames;
  wanted.callback = FillAudio;
  // No changes allowed: SDL converts to whatever the device really does.
  device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

void Play(PlayerSong* song) {
  SDL_LockAudioDevice(device);
  mixing = song;
  SDL_UnlockAudioDevice(device);
  SDL_PauseAudioDevice(device, 0);
}

// The callback runs under the device lock, so once we hold it the callback
// has finished and the next one finds no song.
void Stop() {
  SDL_PauseAudioDevice(device, 1);
  SDL_LockAudioDevice(device);
  mixing = nullptr;
  SDL_UnlockAudioDevice(device);
}

void Close() {
  SDL_CloseAudioDevice(device);
  device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

namespace player {
const OutputBackend liveOutput = {Open, Play, Stop, Close};
}
