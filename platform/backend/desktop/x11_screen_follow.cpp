#include "x11_screen_follow.h"

#include <X11/Xlib.h>

namespace platform::win32 {

namespace {
SDL_Window* follower = nullptr;
Window root = 0;
}  // namespace

void FollowX11Screen(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  root = DefaultRootWindow(display);
  // Added to what SDL selects on the root window itself: an event mask is
  // one per client and window, so setting only ours would take SDL's away.
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, root, &attributes)) return;
  XSelectInput(display, root, attributes.your_event_mask | StructureNotifyMask);
  follower = window;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void NoteX11ScreenEvent(const SDL_SysWMmsg& message) {
  if (!follower || message.subsystem != SDL_SYSWM_X11) return;
  const XEvent& event = message.msg.x11.event;
  if (event.type != ConfigureNotify || event.xconfigure.window != root) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(follower, &width, &height);
  if (width == event.xconfigure.width && height == event.xconfigure.height) return;
  SDL_SetWindowSize(follower, event.xconfigure.width, event.xconfigure.height);
  SDL_SetWindowPosition(follower, 0, 0);
}

}  // namespace platform::win32
