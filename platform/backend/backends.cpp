// Every backend of the platform layer, and what each brings. A process
// picks one, once, before its first call into the layer
// (platform::SelectBackend); the layer takes the parts from
// SelectedBackend() when it makes a window, a device or an output.
//
//               window, input,       performance   Present        music          display     scripted
//               message boxes        counter       to             output                     faults
//   desktop     SDL2 window,         monotonic     SDL2 window,   SDL2 audio     SDL2 video  none
//   (live)      SDL2 message box     clock         vertical sync  device         up
//   page        the canvas,          monotonic     the canvas,    Web Audio      always      none
//   (live)      the page's overlay   clock         animation frame
//   offline     none: scripted       virtual: one  the frame      rendered in    always      d3d8_offline.h
//               messages, recorded   frame period  sink           step with the  (unless
//               calls                per Present                  frames         scripted)
//   Windows     the system's own: velkarion.exe calls the real Win32,          wave-out     -
//               Direct3D 8 and GDI; only our module player comes along
//               (windows_system.cpp is this file for that build)
//
// MessageBoxA also always writes "caption: text" to stderr, whatever the
// backend.
#include <platform/backend.h>

#include "backend_parts.h"
#include "desktop_window.h"
#include "music_output.h"
#include "performance_clock.h"
#include "presenter.h"
#include "window_backend.h"

namespace platform::internal {

namespace {

using namespace platform::win32;
using namespace platform::d3d8;
using namespace player;

constexpr BackendParts kOffline = {
    .window = CreateOfflineWindow,
    .clockCount = VirtualClockCount,
    .clockFrequency = VirtualClockFrequency,
    .presenter = CreateFrameSinkPresenter,
    .musicOutput = CreateOfflineOutput,
    .displayAvailable = [] { return true; },
    .scriptedFaults = OfflineScripts,
};

// Live is the desktop in the desktop build and the page in the page build
// (Emscripten): each build compiles only its own live parts
// (platform/*/CMakeLists.txt), and this is the one place that names them.
#if defined(__EMSCRIPTEN__)
constexpr BackendParts kLive = {
    .window = CreatePageWindow,
    .clockCount = MonotonicClockCount,
    .clockFrequency = MonotonicClockFrequency,
    .presenter = CreateCanvasPresenter,
    .musicOutput = CreatePageOutput,
    .displayAvailable = [] { return true; },  // the canvas
    .scriptedFaults = nullptr,
};
#else
constexpr BackendParts kLive = {
    .window = CreateDesktopWindow,
    .clockCount = MonotonicClockCount,
    .clockFrequency = MonotonicClockFrequency,
    .presenter = CreateDesktopPresenter,
    .musicOutput = CreateDesktopOutput,
    .displayAvailable = DesktopDisplayAvailable,
    .scriptedFaults = nullptr,
};
#endif

Backend selected = Backend::Live;

}  // namespace

const BackendParts& SelectedBackend() { return selected == Backend::Offline ? kOffline : kLive; }

}  // namespace platform::internal

namespace platform {

void SelectBackend(Backend backend) { internal::selected = backend; }
Backend CurrentBackend() { return internal::selected; }

}  // namespace platform
