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
