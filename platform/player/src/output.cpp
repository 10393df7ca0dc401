// The output as the program sees it: one open output at a time, on the
// backend the process chose, and at most one song on it.
#include "output.h"

#include <xmp.h>

#include <platform/backend.h>

#include "file_source.h"
#include "module_player.h"

namespace {

const player::OutputBackend* backend = nullptr;  // set while open
int openRate = 0;
PlayerSong* playing = nullptr;

}  // namespace

bool PlayerInitOutput(int mixRate, int) {
  PlayerCloseOutput();
  if (!player::FileCallbacksInstalled()) return false;
  if (mixRate < XMP_MIN_SRATE || mixRate > XMP_MAX_SRATE) return false;
  const player::OutputBackend* chosen =
      platform::CurrentBackend() == platform::Backend::Offline ? &player::offlineOutput : &player::liveOutput;
  if (!chosen->open(mixRate)) return false;
  backend = chosen;
  openRate = mixRate;
  return true;
}

void PlayerCloseOutput() {
  if (!backend) return;
  if (playing) backend->stop();
  playing = nullptr;
  backend->close();
  backend = nullptr;
  openRate = 0;
}

namespace player {

int OutputRate() { return openRate; }

void StartPlaying(PlayerSong* song) {
  backend->play(song);
  playing = song;
}

void StopPlaying(PlayerSong* song) {
  if (!backend || playing != song) return;
  backend->stop();
  playing = nullptr;
}

}  // namespace player
