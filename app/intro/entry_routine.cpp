#include "app_state.h"
#include "effect_block.h"
#include "frame_clock.h"
#include "galaxy_effect.h"
#include "intro.h"
#include "logo_effect.h"
#include "music.h"
#include "scroller_effect.h"

namespace {

void CreateMainWindow() {
  AppState.instance = GetModuleHandleA(nullptr);

  WNDCLASSA windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = AppState.instance;
  windowClass.lpszClassName = WindowClassName;
  RegisterClassA(&windowClass);

  AppState.window = CreateWindowExA(0, WindowClassName, WindowTitle, WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                                    nullptr, nullptr, AppState.instance, nullptr);
  ShowCursor(FALSE);
  ShowWindow(AppState.window, SW_SHOW);
  UpdateWindow(AppState.window);
}

template <class Effect>
bool CreateEffect(Effect** slot) {
  *slot = MakeEffect<Effect>();
  return (*slot)->Init() == 0;
}

// Waiting messages go first, one per pass; a frame is drawn only when none
// waits. The activation flag is tested again right before each frame, so a
// deactivation sent during the peek stops the loop before another frame.
void RunMainLoop(MSG* msg) {
  while (AppState.active) {
    if (PeekMessageA(msg, AppState.window, 0, 0, PM_NOREMOVE)) {
      GetMessageA(msg, nullptr, 0, 0);
      TranslateMessage(msg);
      DispatchMessageA(msg);
      continue;
    }
    if (!AppState.active) break;
    FrameClock::Tick();
    ComposeFrame();
  }
}

}  // namespace

const char* CreateEffects() {
  if (!CreateEffect(&AppState.logo)) return "logo error";
  if (!CreateEffect(&AppState.galaxy)) return "galaxy error";
  if (!CreateEffect(&AppState.scroller)) return "text error";
  return nullptr;
}

void EntryRoutine() {
  CreateMainWindow();
  CoInitialize(nullptr);

  CreateDisplayDevice();
  SetInitialFilters();

  if (const char* failure = CreateEffects()) Shutdown(failure);

  OpenMusic();

  ShowWindow(AppState.window, SW_SHOWDEFAULT);
  UpdateWindow(AppState.window);

  MSG msg = {};
  PlayMusic();
  FrameClock::Start();
  RunMainLoop(&msg);
  Shutdown(nullptr);
}
