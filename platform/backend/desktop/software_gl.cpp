#include "software_gl.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace platform::internal {

namespace {

bool RenderDriverNamedByUser() {
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  return driver && *driver;
}

// Mesa reads the variable as a boolean: unset, empty or false-like is no.
bool SoftwareGlRequested() {
  const char* value = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (!value || !*value) return false;
  for (const char* no : {"0", "n", "no", "f", "false"})
    if (SDL_strcasecmp(value, no) == 0) return false;
  return true;
}

// One short connection of our own: SDL opens its display with the window.
bool XServerOffersDirectRendering() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return true;  // SDL will not get far either; change nothing
  int opcode, event, error;
  const bool direct = XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
                      XQueryExtension(display, "DRI2", &opcode, &event, &error);
  XCloseDisplay(display);
  return direct;
}

}  // namespace

bool PresentWithoutGl() {
  static const bool withoutGl = [] {
    const char* video = SDL_GetCurrentVideoDriver();
    if (RenderDriverNamedByUser() || !video || std::strcmp(video, "x11") != 0) return false;
    return SoftwareGlRequested() || !XServerOffersDirectRendering();
  }();
  return withoutGl;
}

bool RendererIsSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (RenderDriverNamedByUser() || SDL_GetRendererInfo(renderer, &info) != 0 ||
      std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  // The renderer's context is current: its GL_RENDERER names the driver.
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (!name) return false;
  for (const char* software : {"llvmpipe", "softpipe", "swrast"})
    if (std::strstr(name, software)) return true;
  return false;
}

}  // namespace platform::internal
