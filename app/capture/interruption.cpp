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
  signal(SIGPIPE, SIG_IGN);
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocked write to ffmpeg or a pipe, or a wait for
  // ffmpeg, returns EINTR, and the capture notices at once.
  action.sa_flags = 0;
  auto catchUnlessIgnored = [&](int signal) {
    struct sigaction before {};
    sigaction(signal, nullptr, &before);
    if (before.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
  };
  // Those whose default ends the process and that come from outside it;
  // the faults of its own (SIGSEGV and the like) cannot be returned from.
  for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                     SIGIO, SIGPWR, SIGSTKFLT})
    catchUnlessIgnored(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) catchUnlessIgnored(signal);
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
  std::_Exit(128 + signal);  // not reached: the default action of each ends the process
}
