// Controls of the offline backend of windows.h: no window system, a
// scripted message queue, a virtual performance counter and a record of
// what the program asked for. Tests and the capture tool use it after
// platform::SelectBackend(platform::Backend::Offline).
//
// The offline window exists as soon as CreateWindowExA makes it and is
// active from then on; scripted messages end it. The virtual counter moves
// only when told to, and by one frame period at every Present.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace offline {

// Virtual performance counter. Defaults: 10,000,000 counts per second,
// counter at 0, 60 frames per second.
void SetPerformanceFrequency(LONGLONG countsPerSecond);
void SetPerformanceCounter(LONGLONG count);
// Each Present advances the counter to start + frames × frequency / fps,
// computed from the frame count so no rounding accumulates.
void SetFrameRate(int framesPerSecond);
int FramesPresented();

// Scripted messages for the window: once `afterFrames` frames have been
// presented, the message arrives at the next PeekMessageA or GetMessageA.
// WM_ACTIVATE is sent to the window procedure (as Windows sends it); every
// other message is posted to the queue.
void ScriptMessage(int afterFrames, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// What the program did, in order: "ShowCursor(0)", "ShowCursor(1)",
// "MessageBoxA(owner|none, <caption>, <text>)", "CoUninitialize",
// "ExitProcess(<code>)".
const std::vector<std::string>& Events();

// Called by ExitProcess before the process ends, e.g. to finish a capture
// or to report what a test needs to see.
using ExitHandler = void (*)(UINT exitCode);
void SetExitHandler(ExitHandler handler);

}  // namespace offline
