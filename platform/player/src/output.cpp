// The output as the program sees it: one open output at a time, on the
// backend the process chose, and at most one song on it.
#include "output.h"

#include <xmp.h>

#include "backend_parts.h"
#include "file_source.h"
#include "module_player.h"
#include "music_output.h"

namespace {

std::unique_ptr<player::Output> output;  // while open
int openRate = 0;
PlayerSong* playing = nullptr;

}  // namespace

bool PlayerInitOutput(int mixRate, int) {
  PlayerCloseOutput();
  if (!player::FileCallbacksInstalled()) return false;
  if (mixRate < XMP_MIN_SRATE || mixRate > XMP_MAX_SRATE) return false;
  output = platform::internal::SelectedBackend().musicOutput(mixRate);
  if (!output) return false;
  openRate = mixRate;
  return true;
}

void PlayerCloseOutput() {
  if (!output) return;
  if (playing) output->Stop();
  playing = nullptr;
  output.reset();
  openRate = 0;
}

namespace player {

int OutputRate() { return openRate; }

bool StartPlaying(PlayerSong* song) {
  if (!output->Play(song)) return false;
  playing = song;
  return true;
}

bool StopPlaying(PlayerSong* song) {
  if (!output || playing != song) return true;
  playing = nullptr;
  return output->Stop();
}

}  // namespace player
