// The desktop backend's parts, which desktop_backend.cpp puts in its table.
#pragma once

#include <memory>

#include "music_output.h"
#include "presenter.h"
#include "window_backend.h"

namespace platform::win32 {
// A borderless SDL2 window filling the desktop.
std::unique_ptr<WindowBackend> CreateDesktopWindow();
}  // namespace platform::win32

namespace platform::d3d8 {
// Presents to that window, waiting for vertical sync: a presenter that shows
// nothing when there is no window; null when the window takes no renderer.
std::unique_ptr<Presenter> CreateDesktopPresenter(int width, int height);
}  // namespace platform::d3d8

namespace player {
// An SDL2 audio device opened at `mixRate`, or null when none opens.
std::unique_ptr<Output> CreateDesktopOutput(int mixRate);
}  // namespace player
