/*
 * Runs the intro undrawn on the offline device up to a given time, then records frames until one
 * leaves its bound textures unchanged, keeping that frame's draws and the last presented picture.
 */
#include "recorded_intro_frame.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <d3d8_offline.h>
#include <platform/backend.h>

#include "app_state.h"
#include "frame_clock.h"
#include "intro.h"
#include "offline_intro.h"

RecordedIntroFrame RecordIntroFrame(double seconds) {
  // The frame number of `seconds` on the 60-per-second clock, rounded: 2.5 s gives frame 150.
  const auto first = static_cast<std::uint64_t>(std::lround(seconds * 60));
  platform::SelectBackend(platform::Backend::Offline);
  // Frames below `first` are composed but not drawn, which makes the fast-forward cheap.
  offline::DrawOnlyFrames([first](std::uint64_t frame) { return frame >= first; });
  if (const char* failure = StartOfflineIntro(WithMusic::No)) {
    std::fprintf(stderr, "the intro did not start: %s\n", failure);
    std::abort();
  }
  for (std::uint64_t frame = 0; frame < first; ++frame) {
    FrameClock::Tick();
    ComposeFrame();
  }

  // A frame that brings in a scroll line rewrites the line texture after
  // binding it; the next one does not.
  IDirect3DDevice8* device = AppState.device;
  RecordedIntroFrame recorded;
  for (bool exact = false; !exact;) {
    // Each try puts a recorder in as the device for one frame and restores the real device before
    // checking the result.
    FrameRecorder recorder(device);
    AppState.device = &recorder;
    FrameClock::Tick();
    ComposeFrame();
    AppState.device = device;
    exact = recorder.TexturesUnchanged();
    if (exact) recorded.recording = recorder.Recording();
  }
  const std::uint32_t* picture = offline::LastPresentedFrame().pixels;
  recorded.picture.assign(picture, picture + 640 * 480);

  StopOfflineIntro();
  offline::DrawOnlyFrames(nullptr);
  return recorded;
}
