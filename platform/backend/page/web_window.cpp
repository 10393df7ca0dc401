// The window on the page: the canvas stands for the one window, the page's
// queued input becomes the messages the window procedure expects, and the
// page losing activation (hidden or blurred) is the window losing it.
#include <memory>

#include "page_calls.h"
#include "page_parts.h"
#include "window_backend.h"

namespace platform::win32 {

namespace {

class PageBackend final : public WindowBackend {
 public:
  bool Create(int, int) override { return true; }
  void Show() override { web::ShowCanvas(); }

  void Pump() override {
    for (int event = web::TakePageEvent(); event >= 0; event = web::TakePageEvent()) {
      const int value = event & 0xFFFF;
      if (event >> 16 == web::kPageKey)
        PostToWindow(WM_KEYDOWN, static_cast<WPARAM>(value), 0);
      else if (event >> 16 == web::kPageActivation)
        SendToWindow(WM_ACTIVATE, value ? WA_ACTIVE : WA_INACTIVE, 0);
    }
  }

  void SetCursorVisible(bool visible) override { web::SetPageCursorVisible(visible); }

  void ShowMessageBox(bool, const char* caption, const char* text) override { web::ShowPageMessage(caption, text); }

  void Release() override { web::ShowPageEnd(); }
};

}  // namespace

std::unique_ptr<WindowBackend> CreatePageWindow() { return std::make_unique<PageBackend>(); }

}  // namespace platform::win32
