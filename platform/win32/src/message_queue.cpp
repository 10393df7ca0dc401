// The window class, the one window and its message queue, shared by every
// backend. Posted messages wait in a queue; sent messages call the window
// procedure at once, as Windows does for WM_ACTIVATE.
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "backend_parts.h"
#include "window_backend.h"

struct HWND__ {
  WNDPROC procedure;
};
struct HINSTANCE__ {};

namespace platform::win32 {

namespace {

struct WindowClass {
  std::string name;
  WNDPROC procedure = nullptr;
};

WindowClass registeredClass;
HWND__ theWindow = {};
bool windowExists = false;
bool windowShown = false;
std::deque<MSG> queue;
int cursorCount = 0;

HWND Handle() { return windowExists ? &theWindow : nullptr; }

bool Matches(const MSG& msg, HWND filter) { return filter == nullptr || msg.hwnd == filter; }

}  // namespace

WindowBackend& ProcessWindowBackend() {
  static const std::unique_ptr<WindowBackend> backend = platform::internal::SelectedBackend().window();
  return *backend;
}

void PostToWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!windowExists) return;
  queue.push_back(MSG{Handle(), message, wParam, lParam, 0, {0, 0}});
}

void SendToWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  if (windowExists) theWindow.procedure(Handle(), message, wParam, lParam);
}

void DispatchWaitingMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

}  // namespace platform::win32

using namespace platform::win32;

HMODULE GetModuleHandleA(LPCSTR) {
  static HINSTANCE__ module;
  return &module;
}

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName) return 0;
  registeredClass = WindowClass{windowClass->lpszClassName, windowClass->lpfnWndProc};
  return 1;
}

HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR, DWORD style, int, int, int width, int height, HWND, HMENU,
                     HINSTANCE, LPVOID) {
  if (windowExists || !className || registeredClass.name != className) return nullptr;
  if (!ProcessWindowBackend().Create(width, height)) return nullptr;
  theWindow.procedure = registeredClass.procedure;
  windowExists = true;
  if (style & WS_VISIBLE) ShowWindow(&theWindow, SW_SHOW);
  return &theWindow;
}

// The first showing makes the window the active one: WM_ACTIVATE is sent
// before the call returns.
BOOL ShowWindow(HWND window, int command) {
  if (window != Handle() || !window) return FALSE;
  const BOOL wasVisible = windowShown;
  if (command != SW_HIDE && !windowShown) {
    windowShown = true;
    ProcessWindowBackend().Show();
    SendToWindow(WM_ACTIVATE, WA_ACTIVE, 0);
  }
  return wasVisible;
}

BOOL UpdateWindow(HWND window) { return window && window == Handle(); }

BOOL ValidateRect(HWND window, const RECT*) { return window == Handle(); }

int ShowCursor(BOOL show) {
  cursorCount += show ? 1 : -1;
  ProcessWindowBackend().SetCursorVisible(cursorCount >= 0);
  return cursorCount;
}

BOOL PeekMessageA(MSG* msg, HWND window, UINT, UINT, UINT removeMsg) {
  ProcessWindowBackend().Pump();
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (!Matches(*it, window)) continue;
    *msg = *it;
    if (removeMsg & PM_REMOVE) queue.erase(it);
    return TRUE;
  }
  return FALSE;
}

// Takes the next queued message. With nothing queued there is nothing left
// to wait for in this program (its loop calls this only after a peek found
// a message), so an empty queue answers WM_QUIT instead of blocking.
BOOL GetMessageA(MSG* msg, HWND window, UINT, UINT) {
  ProcessWindowBackend().Pump();
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (!Matches(*it, window)) continue;
    *msg = *it;
    queue.erase(it);
    return msg->message != WM_QUIT;
  }
  *msg = MSG{nullptr, WM_QUIT, 0, 0, 0, {0, 0}};
  return FALSE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg || !msg->hwnd || msg->hwnd != Handle()) return 0;
  return theWindow.procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT) {
  const char* shownCaption = caption ? caption : "Error";
  const char* shownText = text ? text : "";
  std::fprintf(stderr, "%s: %s\n", shownCaption, shownText);
  std::fflush(stderr);
  ProcessWindowBackend().ShowMessageBox(owner != nullptr && owner == Handle(), shownCaption, shownText);
  return IDOK;
}
