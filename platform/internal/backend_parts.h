// Shared inside the platform layer: what a backend is made of. Every
// backend, and which parts it brings, is in its own folder under
// platform/backend/. The window, the Direct3D device and the module player
// take their parts from SelectedBackend() when they make a window, a device
// or an output, the performance counter at each reading; nothing asks per
// draw.
#pragma once

#include <cstdint>
#include <memory>

namespace platform::win32 {
class WindowBackend;
}
namespace platform::d3d8 {
class Presenter;
struct OfflineScript;  // d3d8's offline_script.h
// The offline backend's scripts (d3d8_offline.h).
OfflineScript* OfflineScripts();
}
namespace player {
class Output;
}

namespace platform::internal {

// A null part is one the backend does not bring: on Windows the system has
// its own window, clock and device; a live backend has no scripted faults.
struct BackendParts {
  // The window system under the one window: input, activation, cursor and
  // message boxes (window_backend.h).
  std::unique_ptr<win32::WindowBackend> (*window)();
  // The performance counter: its count now, and counts per second.
  std::int64_t (*clockCount)();
  std::int64_t (*clockFrequency)();
  // Where a new device's Present sends its frames (presenter.h).
  std::unique_ptr<d3d8::Presenter> (*presenter)(int width, int height);
  // A sound output opened at a mix rate, or null (music_output.h).
  std::unique_ptr<player::Output> (*musicOutput)(int mixRate);
  // Whether there is a display to show the picture on: without one the
  // adapter lists no modes.
  bool (*displayAvailable)();
  // The scripts that change what the adapter reports and make calls fail.
  d3d8::OfflineScript* (*scriptedFaults)();
};

// The parts of the backend the process picked (platform::SelectBackend).
const BackendParts& SelectedBackend();

// Each backend's table, in its folder under platform/backend/: the live one
// is the desktop's or the page's, whichever the build compiles.
const BackendParts& LiveBackendParts();
const BackendParts& OfflineBackendParts();

// The one question the adapter and the device ask about scripting: the
// scripts in force, or null on a backend without them.
inline d3d8::OfflineScript* ScriptedFaults() {
  d3d8::OfflineScript* (*scripts)() = SelectedBackend().scriptedFaults;
  return scripts ? scripts() : nullptr;
}

}  // namespace platform::internal
