// Presentation on the desktop: a streaming texture on an SDL renderer,
// scaled to the desktop-sized window with its aspect kept (black bars),
// shown at vertical sync. Where OpenGL would draw on the processor, the
// window's own framebuffer instead (window_surface_presenter.cpp), unless
// SDL cannot write to that framebuffer.
#include <SDL.h>

#include "desktop_parts.h"
#include "desktop_window.h"
#include "presenter.h"
#include "software_gl.h"
#include "window_surface_presenter.h"

namespace platform::d3d8 {

namespace {

class WindowPresenter final : public Presenter {
 public:
  WindowPresenter(SDL_Renderer* renderer, SDL_Texture* texture, int width)
      : renderer_(renderer), texture_(texture), width_(width) {}

  ~WindowPresenter() override {
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
  }

  void Show(std::vector<std::uint32_t>& frame) override {
    SDL_UpdateTexture(texture_, nullptr, frame.data(), width_ * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  int width_;
};

class NoWindowPresenter final : public Presenter {
 public:
  void Show(std::vector<std::uint32_t>&) override {}
};

}  // namespace

std::unique_ptr<Presenter> CreateDesktopPresenter(int width, int height) {
  SDL_Window* window = internal::DesktopWindow();
  // A window destroyed by someone else gets no picture; the program is
  // told and ends.
  if (!window || !internal::DesktopWindowIntact()) return std::make_unique<NoWindowPresenter>();
  // Not to a renderer when OpenGL is not wanted: one would also replace the
  // X window, which was not made for OpenGL.
  if (internal::PresentWithoutGl())
    if (std::unique_ptr<Presenter> presenter = CreateWindowSurfacePresenter(window, width, height)) return presenter;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) return nullptr;
  if (internal::RendererIsSoftwareGl(renderer)) {
    SDL_DestroyRenderer(renderer);
    if (std::unique_ptr<Presenter> presenter = CreateWindowSurfacePresenter(window, width, height)) return presenter;
    // A framebuffer SDL cannot write (an X screen of depth 30): OpenGL on
    // the processor is slow, but shows it.
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) return nullptr;
  }
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!texture || SDL_RenderSetLogicalSize(renderer, width, height) != 0) {
    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  return std::make_unique<WindowPresenter>(renderer, texture, width);
}

}  // namespace platform::d3d8
