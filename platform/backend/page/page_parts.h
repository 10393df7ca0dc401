// The page backend's parts, which page_backend.cpp puts in its table.
#pragma once

#include <memory>

#include "music_output.h"
#include "presenter.h"
#include "window_backend.h"

namespace platform::win32 {
// The page's canvas; its keys and activation become the window's messages.
std::unique_ptr<WindowBackend> CreatePageWindow();
}  // namespace platform::win32

namespace platform::d3d8 {
// Presents to the canvas, waiting for the browser's next animation frame.
std::unique_ptr<Presenter> CreateCanvasPresenter(int width, int height);
}  // namespace platform::d3d8

namespace player {
// Web Audio at `mixRate`, or null where the page has none.
std::unique_ptr<Output> CreatePageOutput(int mixRate);
}  // namespace player
