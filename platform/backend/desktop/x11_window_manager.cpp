/*
 * Asks whether an EWMH window manager runs by reading _NET_SUPPORTING_WM_CHECK from the root
 * window over a short display connection of its own.
 */
#include "x11_window_manager.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>

namespace platform::win32 {

bool WindowManagerRunning() {
  const char* video = SDL_GetCurrentVideoDriver();
  // Any video driver other than x11, or none at all, counts as managed.
  if (!video || std::strcmp(video, "x11") != 0) return true;
  // One short connection of our own: SDL opens its display with the window.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return true;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* value = nullptr;
  // Running only when the atom already exists and the property holds exactly one window.
  const bool running = check != None &&
                       XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &remaining, &value) == Success &&
                       count == 1;
  if (value) XFree(value);
  XCloseDisplay(display);
  return running;
}

}  // namespace platform::win32
