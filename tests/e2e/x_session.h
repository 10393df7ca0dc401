// A private X server (Xvfb, no window manager) for end-to-end tests; the
// velkarion process under it is a ChildProcess (child_process.h).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct _XDisplay;

class XSession {
 public:
  // Starts Xvfb with one screen of the given size and depth, with a font
  // that message boxes can draw with; the display name is taken from
  // -displayfd so parallel tests never collide.
  XSession(int width, int height, int depth = 24);
  // Starts Xephyr in a window of `host`: a screen of the given size whose
  // size follows that window's (RandR), as a virtual machine's does.
  XSession(const XSession& host, int width, int height);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  const std::string& DisplayName() const { return displayName; }
  bool Running() const { return display != nullptr; }

  // The window whose name is exactly `name`, waiting up to `seconds`.
  std::optional<unsigned long> WaitForWindow(const std::string& name, double seconds);
  // True once `window` (or a child of it) holds the keyboard focus, waiting
  // up to `seconds`.
  bool WaitForFocus(unsigned long window, double seconds);
  // How many viewable windows are named exactly `name`, and how many of
  // them are not `width` x `height` (a message box beside a full-screen
  // window, say).
  struct NamedWindows {
    int count;
    int otherSized;
  };
  NamedWindows CountWindows(const std::string& name, int width, int height);
  // The root window's pixel (0x00RRGGBB) at (x, y), each channel widened
  // to 8 bits from what the screen's depth holds.
  std::uint32_t RootPixel(int x, int y);
  // The whole root window, 0x00RRGGBB pixels, rows top first.
  std::vector<std::uint32_t> RootPixels();
  // What a window manager's close button sends: WM_DELETE_WINDOW.
  void RequestClose(unsigned long window);
  // Destroys `window` from this client, as any other X client may.
  void DestroyWindow(unsigned long window);
  // The size of the screen now.
  std::pair<int, int> ScreenSize();

 private:
  // Connects to the server of display number `number` ("" when it did not
  // start).
  void Connect(const std::string& number);

  std::string fontDirectory;
  pid_t serverPid = -1;
  std::string displayName;
  _XDisplay* display = nullptr;
};
