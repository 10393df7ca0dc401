// The intro started and stopped without a window, on the offline backend:
// how the capture tool, the tests and the benchmarks run it. Start-up is
// the entry routine's own pieces in its order, so the frames are the
// program's; there is no message loop, and the process goes on after the
// stop (Shutdown ends it only when no device can be made, as below).
//
// Call order: the offline backend selected and the controls the run needs
// set (*_offline.h), if any; then StartOfflineIntro, which selects the
// offline backend itself; then each frame as the main loop makes it,
// FrameClock::Tick() and ComposeFrame() (its Present moves the offline
// clock on by one frame period); then StopOfflineIntro, after which the
// intro may start again (the random source goes on, so its galaxy differs).
//
// A harness of one effect alone calls StartOfflineDevice instead, makes
// and holds its effect itself (effect_block.h) and starts the clock, and
// destroys the effect before StopOfflineIntro.
#pragma once

enum class WithMusic { No, Yes };

// Selects the offline backend, creates the display device (which, as in
// the program, ends the process through Shutdown when none can be made:
// offline, only when a test scripts it), sets the initial filters, creates
// the three effects, then, with music, opens the music and plays it, and
// starts the frame clock. Gives nullptr, or the message of the effect that
// failed: nothing after it is started, and StopOfflineIntro releases what
// was made.
const char* StartOfflineIntro(WithMusic music);

// The first steps of StartOfflineIntro only: the offline backend, the
// display device and the initial filters.
void StartOfflineDevice();

// Releases what either start made, in Shutdown's order (ReleaseIntro), and
// leaves AppState all zero again.
void StopOfflineIntro();
