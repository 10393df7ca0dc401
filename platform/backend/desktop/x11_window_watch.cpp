#include "x11_window_watch.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

namespace platform::win32 {

namespace {

SDL_Window* watched = nullptr;
Display* watchedDisplay = nullptr;
// SDL may replace the X window under the SDL window (a renderer needing
// another visual does): the one shown now, and the one before it, whose
// requests in flight fail harmlessly once it is gone.
std::atomic<unsigned long> shownWindow{0};
std::atomic<unsigned long> formerWindow{0};
std::atomic<bool> lost{false};
XErrorHandler previousHandler = nullptr;

// The X window SDL shows ours in now, read from SDL's own record (no
// request to the server, so safe inside Xlib's error handler).
unsigned long ShownWindowNow() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!watched || !SDL_GetWindowWMInfo(watched, &info) || info.subsystem != SDL_SYSWM_X11) return shownWindow;
  const unsigned long now = info.info.x11.window;
  if (now != shownWindow) {
    formerWindow = shownWindow.load();
    shownWindow = now;
  }
  return now;
}

// Runs inside Xlib when a request of this process fails.
int OnXError(Display* display, XErrorEvent* error) {
  // Once the window is gone every request drawing into it or tearing it
  // down may fail: the program is ending and none of them matters.
  if (lost) return 0;
  if (shownWindow != 0 && error->resourceid == ShownWindowNow()) {
    lost = true;
    return 0;
  }
  if (formerWindow != 0 && error->resourceid == formerWindow) return 0;
  return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void WatchX11Window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  watched = window;
  watchedDisplay = info.info.x11.display;
  shownWindow = info.info.x11.window;
  if (!previousHandler) previousHandler = XSetErrorHandler(OnXError);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void NoteX11Event(const SDL_SysWMmsg& message) {
  if (message.subsystem != SDL_SYSWM_X11) return;
  const XEvent& event = message.msg.x11.event;
  // The window SDL itself replaced is destroyed too; only the one shown
  // counts.
  if (event.type == DestroyNotify && shownWindow != 0 && event.xdestroywindow.window == ShownWindowNow()) lost = true;
}

bool X11WindowLost() { return lost; }

bool X11WindowGoneNow() {
  XWindowAttributes attributes;
  // A failed query reaches OnXError, which notes the loss.
  if (!lost && watchedDisplay) XGetWindowAttributes(watchedDisplay, ShownWindowNow(), &attributes);
  return lost;
}

void UnwatchX11Window() {
  ShownWindowNow();
  watched = nullptr;
}

void SettleX11Window() {
  if (lost && watchedDisplay) XSync(watchedDisplay, False);
}

}  // namespace platform::win32
