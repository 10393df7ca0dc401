// Which backend the platform layer runs on. A process picks one, once,
// before its first call into windows.h, d3d8.h, wingdi.h or the module
// player:
//   live    — where the build shows things: on the desktop an SDL2 window,
//             the real clock and SDL2 audio; in the page build the page's
//             canvas, the real clock and Web Audio (the velkarion program);
//   offline — no window, a virtual clock advanced by Present, frames to a
//             sink and music rendered in step (capture, tests, benchmarks).
// What each backend brings is listed in platform/backend/backends.cpp.
// Each layer's offline controls are in its *_offline.h header.
#pragma once

namespace platform {

enum class Backend { Live, Offline };

void SelectBackend(Backend backend);

}  // namespace platform
