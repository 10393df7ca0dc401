#include "x11_window_watch.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

namespace platform::win32 {

namespace {

Display* watchedDisplay = nullptr;
std::atomic<unsigned long> watchedWindow{0};
std::atomic<bool> lost{false};
XErrorHandler previousHandler = nullptr;

// Runs inside Xlib when a request of this process fails.
int OnXError(Display* display, XErrorEvent* error) {
  // Once the window is gone every request drawing into it or tearing it
  // down may fail: the program is ending and none of them matters.
  if (lost || (watchedWindow != 0 && error->resourceid == watchedWindow)) {
    lost = true;
    return 0;
  }
  return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void WatchX11Window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  watchedDisplay = info.info.x11.display;
  watchedWindow = info.info.x11.window;
  if (!previousHandler) previousHandler = XSetErrorHandler(OnXError);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void NoteX11Event(const SDL_SysWMmsg& message) {
  if (message.subsystem != SDL_SYSWM_X11) return;
  const XEvent& event = message.msg.x11.event;
  if (event.type == DestroyNotify && event.xdestroywindow.window == watchedWindow) lost = true;
}

bool X11WindowLost() { return lost; }

bool X11WindowGoneNow() {
  XWindowAttributes attributes;
  // A failed query reaches OnXError, which notes the loss.
  if (!lost && watchedDisplay) XGetWindowAttributes(watchedDisplay, watchedWindow, &attributes);
  return lost;
}

void SettleX11Window() {
  if (lost && watchedDisplay) XSync(watchedDisplay, False);
}

}  // namespace platform::win32
