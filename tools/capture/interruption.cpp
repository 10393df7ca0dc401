#include "interruption.h"

#include <pthread.h>
#include <signal.h>

#include <cstdlib>

namespace {

volatile sig_atomic_t caught = 0;
pthread_t mainThread;

// The signal may land on any thread (the rasteriser has its own); the
// main thread is the one blocked in a write or a wait, so it must get it.
void Note(int signal) {
  caught = signal;
  if (!pthread_equal(pthread_self(), mainThread)) pthread_kill(mainThread, signal);
}

}  // namespace

void CatchInterruptions() {
  mainThread = pthread_self();
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocked write to ffmpeg or a wait for it returns
  // EINTR, and the capture notices at once.
  action.sa_flags = 0;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int CaughtInterruption() { return caught; }

void ThrowIfInterrupted() {
  if (caught) throw Interrupted();
}

void EndByCaughtSignal() {
  const int signal = caught;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signal);
  std::_Exit(128 + signal);  // not reached: the default action of all three ends the process
}
