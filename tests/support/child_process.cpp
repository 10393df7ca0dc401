/*
 * Starts other programs without a shell, passing the run's sanitizer settings along with the
 * environment given. ChildProcess makes two temporary files with mkstemp and sets them in the
 * child as descriptors 1 and 2. The parent then closes its own copies, reads the files back on
 * demand, and removes them in the destructor. WaitForExit polls wait4 until a deadline and records
 * the child's peak resident memory. The reaped flag keeps Signal and the destructor from acting on
 * a process that has already been collected.
 */
#include "child_process.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The pointers point into the strings' own buffers, so `strings` must outlive the result; the
// closing nullptr ends the list as argv and envp require.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> environment,
            posix_spawn_file_actions_t* actions) {
  // A sanitized test run's settings (what to report, what to suppress)
  // reach the programs it starts, whatever environment they are given.
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
  }
  std::vector<char*> args = Pointers(argv);
  std::vector<char*> env = Pointers(environment);
  pid_t pid = -1;
  // posix_spawnp returns an error number instead of setting errno, so any nonzero result becomes
  // -1.
  if (posix_spawnp(&pid, args[0], actions, nullptr, args.data(), env.data()) != 0) return -1;
  return pid;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
  // mkstemp replaces the XXXXXX in place, so these must be writable arrays; the filled-in names
  // are kept for reading and removal.
  char outPath[] = "/tmp/velkarion-stdout-XXXXXX";
  char errPath[] = "/tmp/velkarion-stderr-XXXXXX";
  const int outFd = mkstemp(outPath);
  const int errFd = mkstemp(errPath);
  stdoutPath = outPath;
  stderrPath = errPath;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  // Nothing but the three standard descriptors, as a program started from
  // a terminal has: a limit on the child's open files would count whatever
  // else the test runner left open.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid = Spawn(argv, environment, &actions);
  posix_spawn_file_actions_destroy(&actions);
  // The child holds its own duplicates as stdout and stderr, so closing the parent's copies does
  // not end the capture.
  close(outFd);
  close(errFd);
}

ChildProcess::~ChildProcess() {
  // A child still running is killed and waited for, so no process outlives the test.
  if (pid > 0 && !reaped) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  std::remove(stdoutPath.c_str());
  std::remove(stderrPath.c_str());
}

std::optional<int> ChildProcess::WaitForExit(double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < deadline) {
    int status = 0;
    rusage usage {};
    // With WNOHANG, wait4 returns 0 while the child runs, so the loop retries every 10 ms until
    // the deadline.
    if (wait4(pid, &status, WNOHANG, &usage) == pid) {
      reaped = true;
      peakMemoryKilobytes = usage.ru_maxrss;
      // A child ended by a signal gives 128 plus its number, as shells report it; SIGKILL (9)
      // gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

void ChildProcess::Signal(int signal) {
  if (pid > 0 && !reaped) kill(pid, signal);
}

std::string ChildProcess::Stdout() const { return ReadText(stdoutPath); }
std::string ChildProcess::Stderr() const { return ReadText(stderrPath); }

int RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
  pid_t pid = Spawn(argv, environment, nullptr);
  if (pid < 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // Unlike WaitForExit, this gives -1 for a child ended by a signal, the same value as a failed
  // start.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
