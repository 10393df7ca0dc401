// Whether a window manager looks after the desktop's windows.
#pragma once

namespace platform::win32 {

// True unless SDL's video runs on an X server without an EWMH window
// manager (_NET_SUPPORTING_WM_CHECK on the root window), as a bare Xvfb.
// Call after SDL's video subsystem is up.
bool WindowManagerRunning();

}  // namespace platform::win32
