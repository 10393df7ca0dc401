// libFuzzer target: any bytes as the song. They are read through the module
// source's read, seek and tell, loaded by the player, played on the offline
// output for a few buffers and freed, as the intro does with its own song.
#include <cstddef>
#include <cstdint>

#include <module_player.h>
#include <platform/backend.h>
#include <player_offline.h>

#include "music.h"

namespace {

// Low, so that each input plays a few seconds of song in little time.
constexpr int kMixRate = 8000;
constexpr int kBuffers = 16;
constexpr double kBufferSeconds = 0.25;

const std::uint8_t* input = nullptr;
std::int32_t inputSize = 0;

// The module source's handle, over the fuzzer's bytes instead of the
// embedded song.
void* OpenInput(const char*) { return new MemoryFile{inputSize, 0, input}; }
void CloseInput(void* handle) { delete static_cast<MemoryFile*>(handle); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SelectBackend(platform::Backend::Offline);
  PlayerInstallFileCallbacks(OpenInput, CloseInput, MemoryFileRead, MemoryFileSeek, MemoryFileTell);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > INT32_MAX) return 0;  // more than a MemoryFile holds
  input = data;
  inputSize = static_cast<std::int32_t>(size);
  if (!PlayerInitOutput(kMixRate, 0)) __builtin_trap();
  if (PlayerSong* song = PlayerLoadSong(nullptr, nullptr)) {
    PlayerPlaySong(song);
    for (int buffer = 0; buffer < kBuffers; ++buffer) offline::RenderMusicSeconds(kBufferSeconds);
    PlayerFreeSong(song);
  }
  PlayerCloseOutput();
  return 0;
}
