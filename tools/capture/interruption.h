// SIGINT, SIGTERM and SIGHUP during a capture. The handler only notes the
// signal; the capture looks at each frame and whenever a wait for ffmpeg
// is cut short, removes what it began (ffmpeg, unfinished files) and then
// ends by the same signal, so whoever sent it sees it did. Call it on the
// main thread.
#pragma once

#include <stdexcept>

void CatchInterruptions();

// The signal caught, or 0.
int CaughtInterruption();

struct Interrupted : std::runtime_error {
  Interrupted() : std::runtime_error("interrupted") {}
};
// Throws Interrupted once a signal was caught.
void ThrowIfInterrupted();

// Ends the process by the caught signal, as if it had not been handled.
[[noreturn]] void EndByCaughtSignal();
