// The offline window: nothing is shown; scripted messages arrive once the
// frame count reaches their mark, and what the program did is recorded.
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "offline_parts.h"
#include "win32_offline.h"
#include "window_backend.h"

namespace platform::win32 {

namespace {

struct ScriptedMessage {
  int afterFrames;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

std::vector<ScriptedMessage> script;
std::vector<std::string> events;

class OfflineBackend final : public WindowBackend {
 public:
  bool Create(int, int) override { return true; }
  void Show() override {}

  void Pump() override {
    const int frames = offline::FramesPresented();
    // Take due entries out first: a sent message may end the process or add
    // to the script.
    std::vector<ScriptedMessage> due;
    for (auto it = script.begin(); it != script.end();) {
      if (it->afterFrames <= frames) {
        due.push_back(*it);
        it = script.erase(it);
      } else {
        ++it;
      }
    }
    for (const ScriptedMessage& entry : due) {
      if (entry.message == WM_ACTIVATE)
        SendToWindow(entry.message, entry.wParam, entry.lParam);
      else
        PostToWindow(entry.message, entry.wParam, entry.lParam);
    }
  }

  void SetCursorVisible(bool visible) override { RecordFormatted("ShowCursor(%d)", visible ? 1 : 0); }

  void ShowMessageBox(bool owned, const char* caption, const char* text) override {
    RecordFormatted("MessageBoxA(%s, %s, %s)", owned ? "owner" : "none", caption, text);
    // Until it is answered, the box's modal loop delivers the window's
    // messages, as on Windows.
    DispatchWaitingMessages();
  }

  void Record(const char* event) override { events.emplace_back(event); }

  void Release() override {}

 private:
  void RecordFormatted(const char* format, ...) {
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    Record(line);
  }
};

}  // namespace

std::unique_ptr<WindowBackend> CreateOfflineWindow() { return std::make_unique<OfflineBackend>(); }

}  // namespace platform::win32

namespace offline {

void ScriptMessage(int afterFrames, UINT message, WPARAM wParam, LPARAM lParam) {
  platform::win32::script.push_back({afterFrames, message, wParam, lParam});
}

const std::vector<std::string>& Events() { return platform::win32::events; }

}  // namespace offline
