// Every backend of the platform layer and what each brings. A process picks
// one, once, before its first call into the layer (platform::SelectBackend);
// the layer takes the parts from SelectedBackend() when it makes a window, a
// device or a sound output, and when the program reads the performance
// counter.
//
// live in the desktop build (SDL2): velkarion on Linux
//   window       a borderless SDL2 window filling the desktop; its events
//                become the window's messages
//   message box  SDL2's, where a display exists
//   clock        the monotonic clock, in nanoseconds
//   Present      to the window, scaled with the aspect kept, at vertical sync
//   music        an SDL2 audio device, fed by a mixing thread of ours
//   display      once SDL2's video is up on a real display
//   faults       none
// live in the page build (Emscripten): velkarion.html
//   window       the canvas; the page's keys and activation become messages
//   message box  the page's overlay
//   clock        the monotonic clock
//   Present      to the canvas, then the browser's next animation frame
//   music        Web Audio, mixed on the page's thread between frames
//   display      always: the canvas
//   faults       none
// offline in both builds: the capture tool, tests, benchmarks
//   window       none: scripted messages and a record of the program's
//                calls (win32_offline.h)
//   message box  recorded
//   clock        virtual: one frame period per Present
//   Present      to the frame sink (d3d8_offline.h)
//   music        rendered in step with the presented frames (player_offline.h)
//   display      always, unless the script lists no modes
//   faults       scripted: the adapter's answers and failing calls
//                (d3d8_offline.h)
// Windows (velkarion.exe): nothing to choose. The system is the layer (the
//   program calls the real Win32, Direct3D 8 and GDI); of ours only the
//   module player comes along, its music going out through wave-out.
//   windows_system.cpp is that build's table, compiled in place of this file.
//
// Whatever the backend, MessageBoxA also writes "caption: text" on stderr.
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

}  // namespace platform
