// The desktop's window on SDL2: a borderless window filling the desktop,
// whose events become the messages the window procedure expects.
#include <SDL.h>

#include <atomic>
#include <csignal>
#include <memory>

#include "desktop_message_box.h"
#include "desktop_parts.h"
#include "desktop_window.h"
#include "software_gl.h"
#include "window_backend.h"
#include "x11_screen_follow.h"
#include "x11_window_manager.h"
#include "x11_window_watch.h"

namespace platform::win32 {

namespace {

SDL_Window* window = nullptr;
bool videoUp = false;
std::atomic<bool> closeRequested{false};
bool lossReported = false;

// A box that is up when the signal comes is ended too: the program is
// waiting on it, and would otherwise never see the close.
void RequestClose(int) {
  closeRequested = true;
  EndMessageBoxes();
}

WPARAM VirtualKey(SDL_Keycode key) {
  if (key == SDLK_ESCAPE) return VK_ESCAPE;
  if (key == SDLK_RETURN) return VK_RETURN;
  if (key >= 'a' && key <= 'z') return static_cast<WPARAM>(key - 'a' + 'A');
  if (key >= ' ' && key <= '~') return static_cast<WPARAM>(key);
  return 0xFF;  // a key the program does not know; still a key press
}

void Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      PostToWindow(WM_CLOSE, 0, 0);
      break;
    case SDL_KEYDOWN:
      PostToWindow(WM_KEYDOWN, VirtualKey(event.key.keysym.sym), 0);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          PostToWindow(WM_CLOSE, 0, 0);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          PostToWindow(WM_PAINT, 0, 0);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SendToWindow(WM_ACTIVATE, WA_ACTIVE, 0);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          SendToWindow(WM_ACTIVATE, WA_INACTIVE, 0);
          break;
      }
      break;
    case SDL_SYSWMEVENT:
      NoteX11Event(*event.syswm.msg);
      NoteX11ScreenEvent(*event.syswm.msg);
      break;
  }
}

class DesktopBackend final : public WindowBackend {
 public:
  bool Create(int width, int height) override {
    // Ctrl+C, kill and a closed terminal end through the orderly shutdown,
    // which gives the desktop back; SDL's own handlers would only post a
    // quit event, and none for a hang-up.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    PrepareMessageBoxes();
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, RequestClose);
    // A line on a stderr whose reader has gone (`velkarion 2>&1 | head`)
    // must not end the intro halfway; the write just fails.
    std::signal(SIGPIPE, SIG_IGN);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // With no display SDL falls back to drivers that show nothing; to us
    // that is no display at all.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return false;
    }
    videoUp = true;
    // The picture fills the desktop (Present scales it, aspect kept). The
    // window is made desktop-sized itself, as without a window manager the
    // full-screen flag alone leaves it at its requested size.
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
      width = desktop.w;
      height = desktop.h;
    }
    // Without a window manager no one acts on the full-screen request (the
    // desktop-sized borderless window at the origin fills the screen as it
    // is), and SDL would hold up showing the window 100 ms waiting for it.
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    if (WindowManagerRunning()) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Made for OpenGL where it exists and will be used: a renderer created
    // later on a window without the flag replaces the X window, and the
    // focus and any key pressed meanwhile are lost with the old one. The
    // flag alone loads and starts the OpenGL driver.
    if (!internal::PresentWithoutGl())
      window = SDL_CreateWindow("Velkarion", 0, 0, width, height, flags | SDL_WINDOW_OPENGL);
    if (!window) window = SDL_CreateWindow("Velkarion", 0, 0, width, height, flags);
    if (!window) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      videoUp = false;
      return false;
    }
    WatchX11Window(window);
    // A window manager fits a full-screen window to the screen itself.
    if (!(flags & SDL_WINDOW_FULLSCREEN_DESKTOP)) FollowX11Screen(window);
    return true;
  }

  void Show() override {
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
  }

  void Pump() override {
    if (closeRequested.exchange(false)) PostToWindow(WM_CLOSE, 0, 0);
    if (!videoUp) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(event);
    // A window destroyed by another client is destroyed for the program too.
    if (!lossReported && X11WindowLost()) {
      lossReported = true;
      PostToWindow(WM_DESTROY, 0, 0);
    }
  }

  void SetCursorVisible(bool visible) override {
    if (videoUp) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  }

  void ShowMessageBox(bool owned, const char* caption, const char* text) override {
    if (!videoUp) return;
    ShowEndableMessageBox(owned ? window : nullptr, caption, text);
  }

  // Video only, not SDL_Quit: that would close a sound device whose server
  // stopped answering, waiting for it without end (sdl_audio_device.h).
  void Release() override {
    UnwatchX11Window();
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    SettleX11Window();
    if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoUp = false;
  }
};

}  // namespace

std::unique_ptr<WindowBackend> CreateDesktopWindow() { return std::make_unique<DesktopBackend>(); }

}  // namespace platform::win32

namespace platform::internal {

SDL_Window* DesktopWindow() { return platform::win32::window; }
bool DesktopDisplayAvailable() { return platform::win32::videoUp; }
bool DesktopWindowIntact() { return !platform::win32::X11WindowGoneNow(); }

}  // namespace platform::internal
