// The live window's X11 side. Any other X client may destroy our window;
// Xlib's default error handler would then end the process with exit code 1
// at the next request on it. Watched, the loss becomes WM_DESTROY instead,
// which ends the program through its orderly shutdown.
#pragma once

#include <SDL.h>

namespace platform::win32 {

// Starts watching `window` when it is on X11 (elsewhere: nothing to do),
// and follows it into any X window SDL replaces its first with. Errors of
// requests on it are then absorbed, not fatal.
void WatchX11Window(SDL_Window* window);
// Notes a window-system event (SDL_SYSWMEVENT): the window's DestroyNotify.
void NoteX11Event(const SDL_SysWMmsg& message);
// True once the window shown has been destroyed by someone else: its
// DestroyNotify came, or a request on it failed. A window SDL replaced
// does not count.
bool X11WindowLost();
// The same, asking the X server now rather than waiting for its news.
bool X11WindowGoneNow();
// Before the SDL window is destroyed: its X windows are still recognised,
// but SDL's record of them is no longer read.
void UnwatchX11Window();
// After the window is torn down and before SDL quits: takes in the errors
// still on their way about a lost window while they are absorbed (SDL puts
// Xlib's fatal handler back when it quits).
void SettleX11Window();

}  // namespace platform::win32
