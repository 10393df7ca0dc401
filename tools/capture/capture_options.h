// The command line of velkarion-capture:
//   --frames DIR [--fps F] [--from SECONDS] --seconds S   PNG frames
//   --wav FILE --seconds S                                the soundtrack
//   --mp4 FILE [--fps F] --seconds S                      a finished video
// Frame i shows the intro at i / F seconds. The frames written are those
// whose time lies in [from, from + seconds); the ones before are drawn but
// not written, since each frame depends on the ones before it.
#pragma once

#include <string>
#include <variant>

enum class CaptureMode { Frames, Wav, Mp4 };

struct CaptureOptions {
  CaptureMode mode = CaptureMode::Frames;
  std::string path;  // the frames directory, or the WAV or MP4 file
  int framesPerSecond = 60;
  double fromSeconds = 0;
  double seconds = 0;

  int FirstWrittenFrame() const;
  // Frames drawn in all: those written and those before them.
  int TotalFrames() const;
};

// The options, or a message that says what is wrong with the command line.
std::variant<CaptureOptions, std::string> ParseCaptureOptions(int argc, const char* const* argv);

extern const char CaptureUsage[];
