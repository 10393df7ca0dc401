/*
 * Runs the entry routine's start-up pieces on the offline backend and undoes them, with the device
 * made first because the effects draw through AppState.device.
 */
#include "offline_intro.h"

#include <platform/backend.h>

#include "app_state.h"
#include "frame_clock.h"
#include "intro.h"
#include "music.h"

void StartOfflineDevice() {
  platform::SelectBackend(platform::Backend::Offline);
  CreateDisplayDevice();
  SetInitialFilters();
}

const char* StartOfflineIntro(WithMusic music) {
  StartOfflineDevice();
  if (const char* failure = CreateEffects()) return failure;
  if (music == WithMusic::Yes) {
    OpenMusic();
    PlayMusic();
  }
  FrameClock::Start();
  return nullptr;
}

void StopOfflineIntro() {
  ReleaseIntro();
  // Zeroing AppState lets a later start fill every field afresh.
  AppState = {};
}
