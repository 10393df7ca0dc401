// The live window's size against the X screen's. Without a window manager
// nobody fits a desktop-sized window to a screen that changes size (RandR:
// a monitor switched, a virtual machine's window resized), so the window
// follows the root window's size itself; the presenter then lays the
// picture out anew for the window's new size.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform::win32 {

// Starts following the screen's size with `window`, when it is on X11
// (elsewhere: nothing to do).
void FollowX11Screen(SDL_Window* window);
// Notes a window-system event (SDL_SYSWMEVENT): the root window's new size.
void NoteX11ScreenEvent(const SDL_SysWMmsg& message);

}  // namespace platform::win32
