// Shared inside the platform layer: Present reports each shown frame, so the
// offline clock advances one frame period and offline music renders that
// frame's share of audio.
#pragma once

namespace platform::internal {

using FrameListener = void (*)();

// Called by Present after the frame is shown (both backends).
void NotifyFramePresented();
// Listeners run in the order added; the offline clock is always first.
void AddFrameListener(FrameListener listener);

}  // namespace platform::internal
