// Starting and stopping the soundtrack.
#include "music.h"

#include <windows.h>

#include <module_player.h>

#include "app_state.h"

namespace {
constexpr int kMixRate = 44100;
}

void OpenMusic() {
  PlayerInstallFileCallbacks(MemoryFileOpen, MemoryFileClose, MemoryFileRead, MemoryFileSeek, MemoryFileTell);
  if (!PlayerInitOutput(kMixRate, 0)) {
    // The intro's message names the player kit it was written for; ours,
    // on libxmp, stands in for that kit, so the text stays as it was.
    MessageBoxA(nullptr, "Error during initialization of FMOD", WindowTitle, MB_OK);
    return;
  }
  AppState.song = PlayerLoadSong(nullptr, nullptr);
}

void PlayMusic() {
  if (AppState.song) PlayerPlaySong(AppState.song);
}

void CloseMusic() {
  if (AppState.song) PlayerFreeSong(AppState.song);
  AppState.song = nullptr;
  PlayerCloseOutput();
}
