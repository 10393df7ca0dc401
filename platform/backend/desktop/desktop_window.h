// Shared inside the platform layer: the desktop backend's one SDL2 window,
// so Present can draw into it and message boxes can be owned by it.
#pragma once

struct SDL_Window;

namespace platform::internal {

// The window made by CreateWindowExA, or null (no display, or not made).
SDL_Window* DesktopWindow();
// True once SDL's video subsystem is up with a display to show things on.
bool DesktopDisplayAvailable();
// False once another client of the window system has destroyed the window
// (asks the window system, a round trip). SDL cannot make a renderer for a
// window that is gone; the program hears of the loss as WM_DESTROY.
bool DesktopWindowIntact();

}  // namespace platform::internal
