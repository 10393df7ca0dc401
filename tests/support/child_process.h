// Other programs run from the tests: spawned without a shell, each with the
// environment given and nothing else.
#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// Starts argv[0] (looked up on the given PATH) with `actions` applied to
// its file descriptors (may be null): its process id, or -1.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> environment,
            posix_spawn_file_actions_t* actions);

// A child process with its own environment, its stdout and stderr each
// captured to a file, and no other descriptor of ours.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // The exit code, or nothing if it has not ended within `seconds`.
  std::optional<int> WaitForExit(double seconds);
  // The most memory it held resident at once, in kilobytes, once it has
  // ended.
  long PeakMemoryKilobytes() const { return peakMemoryKilobytes; }
  std::string Stdout() const;
  std::string Stderr() const;
  void Signal(int signal);
  pid_t Pid() const { return pid; }

 private:
  pid_t pid = -1;
  std::string stdoutPath;
  std::string stderrPath;
  bool reaped = false;
  long peakMemoryKilobytes = 0;
};

// Runs a command to its end: its exit code.
int RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& environment);
