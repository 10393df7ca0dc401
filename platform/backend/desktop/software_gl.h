// Shared inside the platform layer: whether the desktop's OpenGL would be
// Mesa's software one (llvmpipe, softpipe, swrast), as on machines without
// a GPU (Xvfb, virtual machines, remote desktops). Its start-up alone costs
// more than our whole frame, and scaling our small picture through it costs
// more than scaling it ourselves: then the live window is presented without
// OpenGL. A render driver the user names (SDL's SDL_RENDER_DRIVER) is
// always used, whatever draws it.
#pragma once

struct SDL_Renderer;

namespace platform::internal {

// Decided once, before the window is made, without loading OpenGL: on X11,
// an X server offering neither DRI3 nor DRI2 leaves Mesa's GLX only its
// software rasterisers, and LIBGL_ALWAYS_SOFTWARE asks for them. Call after
// SDL's video subsystem is up.
bool PresentWithoutGl();
// For a renderer made anyway (the X server offered direct rendering): true
// when its OpenGL turns out to draw on the processor all the same.
bool RendererIsSoftwareGl(SDL_Renderer* renderer);

}  // namespace platform::internal
