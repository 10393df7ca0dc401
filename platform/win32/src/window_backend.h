// Inside win32: what differs between the live (SDL2) and offline window.
// The message queue and window procedure dispatch are shared and live in
// message_queue.cpp; a backend only feeds it.
#pragma once

#include <windows.h>

#include <memory>

#include "offline_backend.h"

namespace platform::win32 {

// Delivery of what a backend observes: posted messages wait in the queue,
// sent ones reach the window procedure before the call returns.
void PostToWindow(UINT message, WPARAM wParam, LPARAM lParam);
void SendToWindow(UINT message, WPARAM wParam, LPARAM lParam);
// Dispatches every waiting message, as a modal loop does.
void DispatchWaitingMessages();

// The window system under the one window: SDL2 (live) or nothing at all
// (offline, win32_offline.h).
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
  // Gives the desktop back before the process ends.
  virtual void Release() = 0;
};

std::unique_ptr<WindowBackend> CreateLiveWindowBackend();
std::unique_ptr<WindowBackend> CreateOfflineWindowBackend();

// The window backend for the backend the process picked.
inline std::unique_ptr<WindowBackend> CreateWindowBackend() {
  return internal::Offline() ? CreateOfflineWindowBackend() : CreateLiveWindowBackend();
}

// The process's window backend, made by CreateWindowBackend at its first
// use (the process has picked its backend by then) and kept to the end.
WindowBackend& ProcessWindowBackend();

// The offline side's record of what the program did (win32_offline.h).
void RecordEvent(const char* format, ...);

}  // namespace platform::win32
