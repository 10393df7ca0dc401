// The live backend of the desktop build (velkarion on Linux):
//   window       a borderless SDL2 window filling the desktop; its events
//                become the window's messages; Xlib follows the screen
//   message box  SDL2's, where a display exists
//   clock        the monotonic clock, in nanoseconds
//   Present      to the window, scaled with the aspect kept, at vertical sync
//   music        an SDL2 audio device, fed by a mixing thread of ours
//   display      once SDL2's video is up on a real display
//   faults       none
#include "backend_parts.h"
#include "desktop_parts.h"
#include "desktop_window.h"
#include "performance_clock.h"

namespace platform::internal {

namespace {

constexpr BackendParts kDesktop = {
    .window = win32::CreateDesktopWindow,
    .clockCount = win32::MonotonicClockCount,
    .clockFrequency = win32::MonotonicClockFrequency,
    .presenter = d3d8::CreateDesktopPresenter,
    .musicOutput = player::CreateDesktopOutput,
    .displayAvailable = DesktopDisplayAvailable,
    .scriptedFaults = nullptr,
};

}  // namespace

const BackendParts& LiveBackendParts() { return kDesktop; }

}  // namespace platform::internal
