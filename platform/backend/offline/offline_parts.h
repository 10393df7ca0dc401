// The offline backend's parts, which offline_backend.cpp puts in its table.
#pragma once

#include <memory>

#include "music_output.h"
#include "presenter.h"
#include "window_backend.h"

namespace platform::win32 {
// No window: scripted messages and a record of the program's calls
// (win32_offline.h).
std::unique_ptr<WindowBackend> CreateOfflineWindow();
}  // namespace platform::win32

namespace platform::d3d8 {
// The frame sink (d3d8_offline.h).
std::unique_ptr<Presenter> CreateFrameSinkPresenter(int width, int height);
}  // namespace platform::d3d8

namespace player {
// Music rendered in step with the presented frames (player_offline.h).
std::unique_ptr<Output> CreateOfflineOutput(int mixRate);
}  // namespace player
