#include <d3d8.h>

#include "app_state.h"
#include "effect_block.h"
#include "galaxy_effect.h"
#include "intro.h"
#include "logo_effect.h"
#include "music.h"
#include "scroller_effect.h"

void ReleaseIntro() {
  DestroyEffect(AppState.galaxy);
  DestroyEffect(AppState.scroller);
  DestroyEffect(AppState.logo);
  CloseMusic();
  if (AppState.device) AppState.device->Release();
  if (AppState.direct3d) AppState.direct3d->Release();
}

void Shutdown(const char* message) {
  // A close or Escape that arrives while the message box below is open
  // enters again; the first entry is already releasing, so just end.
  static bool entered = false;
  if (entered) ExitProcess(0);
  entered = true;

  ReleaseIntro();
  CoUninitialize();
  ShowCursor(TRUE);
  if (message) MessageBoxA(AppState.window, message, WindowTitle, MB_OK);
  ExitProcess(0);
}
