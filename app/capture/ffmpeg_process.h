// ffmpeg as a child process, started from an argument vector (never
// through a shell, so file names are taken as they are). Errors throw
// std::runtime_error; a write or wait cut short by a signal that ends the
// capture (interruption.h) throws Interrupted, and the ffmpeg being waited
// for is stopped. Writes count on SIGPIPE being ignored, as
// CatchInterruptions does. An ffmpeg that ends before its input does, or
// with a code other than 0, is reported by how it ended: "ffmpeg ended
// with exit code N" or "ffmpeg ended (signal N)".
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The ffmpeg executable on PATH, if there is one.
std::optional<std::string> FindFfmpeg();

// ffmpeg reading raw input from a pipe on its standard input.
class FfmpegPipe {
 public:
  FfmpegPipe(const std::string& executable, const std::vector<std::string>& arguments);
  ~FfmpegPipe();  // kills an ffmpeg not yet finished
  FfmpegPipe(const FfmpegPipe&) = delete;
  FfmpegPipe& operator=(const FfmpegPipe&) = delete;

  void Write(const void* bytes, std::size_t size);
  // Closes the pipe and waits for ffmpeg to end; throws unless it ended
  // with code 0.
  void Finish();

 private:
  pid_t pid_ = -1;
  int input_ = -1;
};

// Runs ffmpeg to its end; throws unless it ended with code 0. With
// `output` not -1, that descriptor is its standard output.
void RunFfmpeg(const std::string& executable, const std::vector<std::string>& arguments, int output = -1);
