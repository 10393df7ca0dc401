// Presentation without OpenGL: the frame scaled by us into the window's
// own framebuffer (on X11 SDL keeps it in shared memory with the X server).
#pragma once

#include <SDL.h>

#include <memory>

#include "presenter.h"

namespace platform::d3d8 {

// Null when the window has no framebuffer. One of 32-bit XRGB pixels is
// written directly, one of any other format through a conversion.
std::unique_ptr<Presenter> CreateWindowSurfacePresenter(SDL_Window* window, int width, int height);

}  // namespace platform::d3d8
