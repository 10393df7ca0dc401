// The command line of velkarion-capture:
//   --frames DIR [--fps F] [--from SECONDS] [--rasteriser R] [--size WxH] --seconds S
//                                      PNG frames
//   --wav FILE --seconds S             the soundtrack
//   --mp4 FILE [--fps F] [--rasteriser R] [--size WxH] --seconds S
//                                      a finished video
//   --version
// FILE "-" is standard output (output_file.h says where else a file goes).
// Frame i shows the intro at i / F seconds. The frames written are those
// whose time lies in [from, from + seconds); the ones before are run but
// not drawn, since the intro's state carries from frame to frame but its
// pictures do not. R is fast (the default) or reference: the same
// pictures from both rasterisers. The pictures are W x H (640x480 to
// 3840x2160; 640x480 by default; even for a video, whose encoder keeps
// colour for 2 x 2 pixels), the intro's own scaled up by whole pixels
// (scaled_frame.h).
#pragma once

#include <string>
#include <variant>

#include <d3d8_offline.h>

enum class CaptureMode { Frames, Wav, Mp4 };

struct CaptureOptions {
  CaptureMode mode = CaptureMode::Frames;
  std::string path;  // the frames directory, or the WAV or MP4 file
  int framesPerSecond = 60;
  double fromSeconds = 0;
  double seconds = 0;
  offline::Rasteriser rasteriser = offline::Rasteriser::Fast;
  int width = 640;
  int height = 480;

  int FirstWrittenFrame() const;
  // Frames before this one go undrawn, as nobody looks at them: those
  // before the first written, and all of a soundtrack's.
  int FirstDrawnFrame() const;
  // Frames run in all: those written and those before them.
  int TotalFrames() const;
};

// The options, or a message that says what is wrong with the command line.
std::variant<CaptureOptions, std::string> ParseCaptureOptions(int argc, const char* const* argv);

extern const char CaptureUsage[];
