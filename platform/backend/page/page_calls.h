// Inside the web backend: the calls into the page (velkarion.html), whose
// script holds the canvas, the input queue, the overlays and the audio
// context. Those that wait return only once the page has answered; the
// program's own loop is suspended meanwhile (Asyncify) and the browser runs.
#pragma once

#include <cstdint>

namespace platform::web {

// Input the page has queued, one event a call: kind in the high half
// (kPageKey: a key's virtual-key code; kPageActivation: 1 gained, 0 lost),
// or -1 when none waits.
constexpr int kPageKey = 1;
constexpr int kPageActivation = 2;
int TakePageEvent();

void ShowCanvas();
void SetPageCursorVisible(bool visible);
// The overlay with its caption, text and OK button, until OK is pressed.
void ShowPageMessage(const char* caption, const char* text);
// The end of the intro: the canvas goes and the page offers to watch again.
void ShowPageEnd();

// Puts a 640 x 480 picture of R, G, B, A bytes on the canvas.
void PutCanvasPicture(const std::uint8_t* rgba, int width, int height);
// Waits for the browser's next animation frame (or for the page losing
// activation, which stops animation frames in a hidden tab).
void WaitForAnimationFrame();

// Web Audio: an audio context at `rate`; false when the page cannot have one.
bool OpenPageAudio(int rate);
// Whether the browser lets the context run without a gesture; if not, the
// page shows its start prompt and returns once a click or key has started
// the context.
void StartPageAudio();
// Has the page pull sound: a mix of `frames` stereo frames of 16-bit
// samples, written by `mix` (called with `buffer`) and played in order.
void PullPageAudio(void (*mix)(std::int16_t* buffer, int frames), std::int16_t* buffer, int maxFrames);
void ClosePageAudio();

}  // namespace platform::web
