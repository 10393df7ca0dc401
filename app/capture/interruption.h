// The signals that would end a capture: SIGINT, SIGTERM, SIGHUP, SIGQUIT,
// the user, timer, CPU time and power signals and the real-time ones. The
// handler only notes the signal; the capture looks at each frame and
// whenever a write or a wait is cut short, removes what it began (ffmpeg,
// unfinished files) and then ends by the same signal, so whoever sent it
// sees it did. A signal ignored when the capture starts (nohup, a
// background job's SIGINT) stays ignored. SIGPIPE is ignored: a closed
// pipe is an error of the write that met it, reported or passed over
// there. Call it on the main thread.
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
