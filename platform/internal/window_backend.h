// Shared inside the platform layer: what a window backend implements and
// what it calls back. The message queue and the window procedure's dispatch
// are win32's (message_queue.cpp); a backend only feeds them.
#pragma once

#include <windows.h>

#include <memory>

namespace platform::win32 {

// Delivery of what a backend observes: posted messages wait in the queue,
// sent ones reach the window procedure before the call returns.
void PostToWindow(UINT message, WPARAM wParam, LPARAM lParam);
void SendToWindow(UINT message, WPARAM wParam, LPARAM lParam);
// Dispatches every waiting message, as a modal loop does.
void DispatchWaitingMessages();

// The window system under the one window.
class WindowBackend {
 public:
  virtual ~WindowBackend() = default;
  // Creates the one window; false when there is nowhere to show it.
  virtual bool Create(int width, int height) = 0;
  virtual void Show() = 0;
  // Turns pending window-system events into posted or sent messages.
  virtual void Pump() = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  virtual void ShowMessageBox(bool owned, const char* caption, const char* text) = 0;
  // Notes a call of the program's that only a record would show
  // ("CoUninitialize", "ExitProcess(0)"): the offline window keeps it
  // (win32_offline.h), a window that is seen has nothing to keep.
  virtual void Record(const char* /*event*/) {}
  // Gives the desktop back before the process ends.
  virtual void Release() = 0;
};

// The process's window backend, made at its first use (the process has
// picked its backend by then) and kept to the end.
WindowBackend& ProcessWindowBackend();

}  // namespace platform::win32
