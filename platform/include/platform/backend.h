// Which backend the platform layer runs on. A process picks one, once,
// before its first call into windows.h, d3d8.h, wingdi.h or the module
// player:
//   live    — SDL2 window, real clock, SDL2 audio (the velkarion program);
//   offline — no window, a virtual clock advanced by Present, frames to a
//             sink and music rendered in step (capture, tests, benchmarks).
// Each layer's offline controls are in its *_offline.h header.
#pragma once

namespace platform {

enum class Backend { Live, Offline };

void SelectBackend(Backend backend);
Backend CurrentBackend();

}  // namespace platform
