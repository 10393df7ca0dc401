#include <new>

#include "app_state.h"
#include "frame_clock.h"
#include "galaxy_effect.h"
#include "intro.h"
#include "logo_effect.h"
#include "music.h"
#include "runtime.h"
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

// Each effect lives in a zero-filled memory block; its constructor relies
// on the zeros. The pointer is stored before Init, so a failed Init is
// destroyed by Shutdown like any other.
template <class Effect>
void CreateEffect(Effect** slot, const char* failureMessage) {
  *slot = new (AllocateBlock(sizeof(Effect))) Effect();
  if ((*slot)->Init() != 0) Shutdown(failureMessage);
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

void EntryRoutine() {
  CreateMainWindow();
  CoInitialize(nullptr);

  CreateDisplayDevice();
  SetInitialFilters();

  CreateEffect(&AppState.logo, "logo error");
  CreateEffect(&AppState.galaxy, "galaxy error");
  CreateEffect(&AppState.scroller, "text error");

  OpenMusic();

  ShowWindow(AppState.window, SW_SHOWDEFAULT);
  UpdateWindow(AppState.window);

  MSG msg = {};
  PlayMusic();
  FrameClock::Start();
  RunMainLoop(&msg);
  Shutdown(nullptr);
}
