#include "ffmpeg_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <stdexcept>

#include "interruption.h"
#include "write_all.h"

extern char** environ;

namespace {

// Starts `executable` with `arguments`; with `input` or `output` not -1,
// that descriptor becomes its standard input or output.
pid_t Spawn(const std::string& executable, const std::vector<std::string>& arguments, int input, int output) {
  std::vector<std::string> argv = {executable};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  for (std::string& argument : argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input >= 0) posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  if (output >= 0) posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, executable.c_str(), &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot start " + executable + ": " + std::strerror(error));
  return pid;
}

// The status of `pid` once it has ended.
int WaitStatus(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error(std::string("cannot wait for ffmpeg: ") + std::strerror(errno));
    ThrowIfInterrupted();
  }
  return status;
}

// How ffmpeg ended, for a message.
std::string Ending(int status) {
  if (WIFSIGNALED(status)) return "ffmpeg ended (signal " + std::to_string(WTERMSIG(status)) + ")";
  return "ffmpeg ended with exit code " + std::to_string(WEXITSTATUS(status));
}

void CheckExit(int status) {
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(Ending(status));
}

// Its output is thrown away, so it is killed outright: after SIGTERM
// ffmpeg finishes its file first, and a stopped one never does.
void Stop(pid_t pid) {
  kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::optional<std::string> FindFfmpeg() {
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::istringstream directories(path);
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    if (directory.empty()) continue;
    const std::string candidate = directory + "/ffmpeg";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

FfmpegPipe::FfmpegPipe(const std::string& executable, const std::vector<std::string>& arguments) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
  try {
    pid_ = Spawn(executable, arguments, ends[0], -1);
  } catch (...) {
    close(ends[0]);
    close(ends[1]);
    throw;
  }
  close(ends[0]);
  input_ = ends[1];
}

FfmpegPipe::~FfmpegPipe() {
  if (input_ >= 0) close(input_);
  if (pid_ > 0) Stop(pid_);
}

void FfmpegPipe::Write(const void* bytes, std::size_t size) {
  const int error = WriteAll(input_, bytes, size);
  if (error == 0) return;
  // ffmpeg closed its end by ending: how it ended says more than EPIPE.
  if (error == EPIPE) {
    const int status = WaitStatus(pid_);
    pid_ = -1;
    throw std::runtime_error(Ending(status));
  }
  throw std::runtime_error(std::string("cannot write to ffmpeg: ") + std::strerror(error));
}

void FfmpegPipe::Finish() {
  close(input_);
  input_ = -1;
  // Interrupted, the wait throws with ffmpeg still ours to stop.
  const int status = WaitStatus(pid_);
  pid_ = -1;
  CheckExit(status);
}

void RunFfmpeg(const std::string& executable, const std::vector<std::string>& arguments, int output) {
  const pid_t pid = Spawn(executable, arguments, -1, output);
  int status = 0;
  try {
    status = WaitStatus(pid);
  } catch (...) {
    Stop(pid);
    throw;
  }
  CheckExit(status);
}
