// Shared inside the platform layer: the live backend's one SDL2 window, so
// Present can draw into it and message boxes can be owned by it.
#pragma once

struct SDL_Window;

namespace platform::internal {

// The window made by CreateWindowExA, or null (offline, or no display).
SDL_Window* LiveWindow();
// True once SDL's video subsystem is up with a display to show things on.
bool LiveDisplayAvailable();

}  // namespace platform::internal
