#include "window_surface_presenter.h"

#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture_scaler.h"

namespace platform::d3d8 {

namespace {

// Without OpenGL there is no vertical sync to wait for: frames are shown
// at most once per refresh of the display, on deadlines a whole period
// apart, so the pace does not drift and the program sleeps in between.
class RefreshPacer {
 public:
  explicit RefreshPacer(int hertz) : period_(1'000'000'000 / (hertz > 0 ? hertz : 60)) {}

  void Wait() {
    const std::int64_t now = Now();
    // First frame, or more than a period late: start the deadlines afresh
    // rather than rushing frames out to catch up.
    if (next_ == 0 || now - next_ > period_) next_ = now;
    const timespec deadline = {static_cast<time_t>(next_ / 1'000'000'000), static_cast<long>(next_ % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
    next_ += period_;
  }

 private:
  static std::int64_t Now() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
  }

  std::int64_t period_;
  std::int64_t next_ = 0;
};

bool IsXrgb8888(const SDL_Surface* surface) {
  return surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0xFF0000 &&
         surface->format->Gmask == 0x00FF00 && surface->format->Bmask == 0x0000FF;
}

// A framebuffer of another format (an X screen of depth 16, 30 or 8): the
// picture is scaled into pixels of ours, then SDL converts it into the
// framebuffer, a palette's colours chosen by SDL too.
class ConvertedPicture {
 public:
  ConvertedPicture(int width, int height)
      : pixels_(static_cast<std::size_t>(width) * height),
        surface_(SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), width, height, 32, width * 4,
                                                    SDL_PIXELFORMAT_RGB888)) {
    if (surface_) SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
  }
  ~ConvertedPicture() { SDL_FreeSurface(surface_); }
  ConvertedPicture(const ConvertedPicture&) = delete;
  ConvertedPicture& operator=(const ConvertedPicture&) = delete;

  std::uint32_t* Pixels() { return pixels_.data(); }
  int Pitch() const { return surface_ ? surface_->pitch : 0; }

  // Converts `rect` of the picture into the same place of `target`.
  bool CopyInto(SDL_Surface* target, SDL_Rect* rect) {
    SDL_Rect at = *rect;
    return surface_ && SDL_BlitSurface(surface_, rect, target, &at) == 0;
  }

 private:
  std::vector<std::uint32_t> pixels_;
  SDL_Surface* surface_;
};

class WindowSurfacePresenter final : public Presenter {
 public:
  WindowSurfacePresenter(SDL_Window* window, int width, int height, int hertz)
      : window_(window), windowId_(SDL_GetWindowID(window)), width_(width), height_(height), pacer_(hertz) {
    SDL_AddEventWatch(NoteRepaint, this);
  }

  ~WindowSurfacePresenter() override { SDL_DelEventWatch(NoteRepaint, this); }

  void Show(std::vector<std::uint32_t>& frame) override {
    // SDL makes the surface anew when the window's size changes.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface) Draw(surface, frame);
    pacer_.Wait();
  }

 private:
  // The bars are painted again after the window was uncovered or resized;
  // runs as SDL takes in the window's events.
  static int NoteRepaint(void* self, SDL_Event* event) {
    auto* presenter = static_cast<WindowSurfacePresenter*>(self);
    if (event->type == SDL_WINDOWEVENT && event->window.windowID == presenter->windowId_ &&
        (event->window.event == SDL_WINDOWEVENT_EXPOSED || event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
      presenter->repaint_ = true;
    return 0;
  }

  void Draw(SDL_Surface* surface, const std::vector<std::uint32_t>& frame) {
    const bool repaint = repaint_.exchange(false) || surface != surface_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_;
    if (repaint) {
      surface_ = surface;
      surfaceWidth_ = surface->w;
      surfaceHeight_ = surface->h;
      scaler_ = std::make_unique<PictureScaler>(width_, height_, surface->w, surface->h);
      converted_.reset();
      if (!IsXrgb8888(surface)) converted_ = std::make_unique<ConvertedPicture>(surface->w, surface->h);
    }
    const PictureScaler::Rect& picture = scaler_->Picture();
    SDL_Rect shown = {picture.x, picture.y, picture.width, picture.height};
    if (converted_) {
      if (repaint) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
      scaler_->Scale(frame.data(), converted_->Pixels(), converted_->Pitch());
      if (!converted_->CopyInto(surface, &shown)) return;
    } else {
      if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
      if (repaint) SDL_FillRect(surface, nullptr, 0);
      scaler_->Scale(frame.data(), static_cast<std::uint32_t*>(surface->pixels), surface->pitch);
      if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    const SDL_Rect whole = {0, 0, surface->w, surface->h};
    SDL_UpdateWindowSurfaceRects(window_, repaint ? &whole : &shown, 1);
  }

  SDL_Window* window_;
  Uint32 windowId_;
  int width_, height_;
  RefreshPacer pacer_;
  std::atomic<bool> repaint_{true};
  SDL_Surface* surface_ = nullptr;
  int surfaceWidth_ = 0, surfaceHeight_ = 0;
  std::unique_ptr<PictureScaler> scaler_;
  std::unique_ptr<ConvertedPicture> converted_;  // for a framebuffer of another format
};

}  // namespace

std::unique_ptr<Presenter> CreateWindowSurfacePresenter(SDL_Window* window, int width, int height) {
  // SDL would otherwise back the window's framebuffer with an OpenGL
  // texture, which is what presenting this way avoids.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return nullptr;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window);
  const int hertz = display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
  return std::make_unique<WindowSurfacePresenter>(window, width, height, hertz);
}

}  // namespace platform::d3d8
