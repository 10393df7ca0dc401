/*
 * Parses the capture command line into CaptureOptions, or into a message that says what is wrong,
 * and turns the options' seconds into frame indices. ParseCaptureOptions reads the arguments as
 * name and value pairs and checks each value with a strict helper. Only after the loop does it
 * check how the options combine, so the order of the arguments never matters. FrameAt is the one
 * rounding rule used by FirstWrittenFrame, TotalFrames and the length check, so all three agree on
 * where a capture starts and ends.
 */
#include "capture_options.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

// Printed by main for --help, and after the message of any parse error.
const char CaptureUsage[] =
    "usage: velkarion-capture --frames DIR [--fps F] [--from SECONDS] [--rasteriser R] [--size WxH] --seconds S\n"
    "       velkarion-capture --wav FILE --seconds S\n"
    "       velkarion-capture --mp4 FILE [--fps F] [--rasteriser R] [--size WxH] --seconds S\n"
    "       velkarion-capture --version\n"
    "FILE: - is standard output. A FIFO or a device (anything but a regular file) is\n"
    "      written in place, a video then as Matroska (the same streams; MP4 needs to\n"
    "      seek). Other files appear only when complete, replacing the file any symlinks\n"
    "      lead to (the links stay) with its mode kept; its hard links keep the old one\n"
    "R: fast (the default) or reference; both draw the same pictures\n"
    "WxH: the pictures' size, 640x480 (the default) to 3840x2160, even for --mp4; the\n"
    "     intro's 640 x 480 scaled up by whole pixels, centred on black\n";

namespace {

constexpr int kMaxFramesPerSecond = 1000;
constexpr int kMinWidth = 640, kMinHeight = 480, kMaxWidth = 3840, kMaxHeight = 2160;
// A WAV file counts its bytes in 32 bits (the RIFF size field is the data
// plus 36 header bytes), 4 bytes per stereo 16-bit sample pair.
constexpr double kMaxWavSeconds = (4294967295.0 - 36.0) / (4.0 * 44100.0);

// Index of the first frame whose time i / fps is not before `seconds`. The
// small allowance keeps 8.5 s at 10 fps at frame 85 despite binary fractions.
double FrameAt(double seconds, int framesPerSecond) { return std::ceil(seconds * framesPerSecond - 1e-6); }

// A decimal number, an exponent allowed ("2.5", "1e3"). strtod alone
// would also take hexadecimal ("0x10" is 16), "inf", "nan" and leading
// spaces.
std::optional<double> ParseNumber(const std::string& text) {
  // The character filter rejects spaces, signs inside words, "inf", "nan" and "0x10" before strtod
  // can see them; text such as "e" or "1e" still passes the filter and is caught below.
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The end pointer must reach the terminator, so all of the text is consumed. ERANGE rejects both
  // overflow ("1e400") and underflow ("1e-400").
  if (*end != '\0' || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<offline::Rasteriser> ParseRasteriser(const std::string& text) {
  if (text == "fast") return offline::Rasteriser::Fast;
  if (text == "reference") return offline::Rasteriser::Reference;
  return std::nullopt;
}

std::optional<int> ParseWholeNumber(const std::string& text) {
  // Requiring a leading digit turns away the signs and leading spaces that strtol would otherwise
  // accept, so "-5" and "+5" both fail here.
  if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // long may be wider than int, so a value that fits in long but not in int is rejected before the
  // cast.
  if (*end != '\0' || errno == ERANGE || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

// "WIDTHxHEIGHT", each a whole number within the sizes allowed.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
  // Only the first 'x' splits the text: "640x480x2" leaves "480x2" as the height, which fails
  // because strtol stops at the second 'x'.
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const std::optional<int> width = ParseWholeNumber(text.substr(0, x));
  const std::optional<int> height = ParseWholeNumber(text.substr(x + 1));
  if (!width || !height || *width < kMinWidth || *width > kMaxWidth || *height < kMinHeight ||
      *height > kMaxHeight)
    return std::nullopt;
  return std::pair{*width, *height};
}

}  // namespace

// For example, --from 1.5 at 60 fps gives FrameAt(1.5, 60) = 90, the first frame written.
int CaptureOptions::FirstWrittenFrame() const { return static_cast<int>(FrameAt(fromSeconds, framesPerSecond)); }

// For a WAV this returns TotalFrames, and no frame index reaches it, so none is drawn.
int CaptureOptions::FirstDrawnFrame() const { return mode == CaptureMode::Wav ? TotalFrames() : FirstWrittenFrame(); }

int CaptureOptions::TotalFrames() const {
  // A soundtrack gets one frame more than its seconds need: the clock
  // renders the music in whole samples, rounded down, and the WAV must not
  // come up a sample short.
  const int extra = mode == CaptureMode::Wav ? 1 : 0;
  // For example, a WAV of 2 seconds at the default 60 fps runs FrameAt(2, 60) + 1 = 121 frames.
  return static_cast<int>(FrameAt(fromSeconds + seconds, framesPerSecond)) + extra;
}

std::variant<CaptureOptions, std::string> ParseCaptureOptions(int argc, const char* const* argv) {
  CaptureOptions options;
  // Records each name seen, both to reject repeats and so the checks after the loop can ask
  // whether an option was given at all, not just what value it holds.
  std::set<std::string> given;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name != "--frames" && name != "--wav" && name != "--mp4" && name != "--fps" && name != "--from" &&
        name != "--seconds" && name != "--rasteriser" && name != "--size")
      return "unknown argument \"" + name + "\"";
    if (!given.insert(name).second) return name + " is given twice";
    // A name given as the last argument has no value after it to read.
    if (i + 1 == argc) return name + " needs a value";
    const std::string value = argv[++i];

    if (name == "--frames" || name == "--wav" || name == "--mp4") {
      if (value.empty()) return name + " needs a non-empty path";
      // The mode and the path are set together; giving two different outputs is caught after the
      // loop by counting them.
      options.mode = name == "--frames" ? CaptureMode::Frames : name == "--wav" ? CaptureMode::Wav : CaptureMode::Mp4;
      options.path = value;
    } else if (name == "--fps") {
      const std::optional<int> fps = ParseWholeNumber(value);
      if (!fps || *fps < 1 || *fps > kMaxFramesPerSecond)
        return "--fps must be a whole number from 1 to " + std::to_string(kMaxFramesPerSecond) + ", not \"" +
               value + "\"";
      options.framesPerSecond = *fps;
    } else if (name == "--rasteriser") {
      const std::optional<offline::Rasteriser> rasteriser = ParseRasteriser(value);
      if (!rasteriser) return "--rasteriser must be fast or reference, not \"" + value + "\"";
      options.rasteriser = *rasteriser;
    } else if (name == "--size") {
      const std::optional<std::pair<int, int>> size = ParseSize(value);
      if (!size) return "--size must be WIDTHxHEIGHT, from 640x480 to 3840x2160, not \"" + value + "\"";
      std::tie(options.width, options.height) = *size;
    } else {
      // --from and --seconds are the only names left at this point; they share the decimal parser
      // but differ in the lowest value allowed.
      const std::optional<double> number = ParseNumber(value);
      if (name == "--from") {
        if (!number || *number < 0) return "--from must be a number of seconds, 0 or more, not \"" + value + "\"";
        options.fromSeconds = *number;
      } else {
        if (!number || *number <= 0) return "--seconds must be a positive number, not \"" + value + "\"";
        options.seconds = *number;
      }
    }
  }

  // Repeats were already rejected, so each count is 0 or 1.
  const int outputs = static_cast<int>(given.count("--frames") + given.count("--wav") + given.count("--mp4"));
  if (outputs != 1) return "give exactly one of --frames, --wav and --mp4";
  if (!given.count("--seconds")) return "--seconds is required";
  if (given.count("--from") && options.mode != CaptureMode::Frames) return "--from goes only with --frames";
  if (given.count("--fps") && options.mode == CaptureMode::Wav) return "--fps does not go with --wav";
  if (given.count("--rasteriser") && options.mode == CaptureMode::Wav) return "--rasteriser does not go with --wav";
  if (given.count("--size") && options.mode == CaptureMode::Wav) return "--size does not go with --wav";
  // The default 640x480 is even, so only an odd --size can fail this check.
  if (options.mode == CaptureMode::Mp4 && (options.width % 2 != 0 || options.height % 2 != 0))
    return "--mp4 needs an even width and height (the encoder stores colour for 2x2 pixels), not " +
           std::to_string(options.width) + "x" + std::to_string(options.height);
  if (options.mode == CaptureMode::Wav && options.seconds > kMaxWavSeconds)
    return "--seconds is too long for a WAV file (at most " + std::to_string(static_cast<int>(kMaxWavSeconds)) +
           " seconds)";
  // Checked in double before TotalFrames casts to int. For example, 1000 fps for 3000000 seconds
  // is 3e9 frames, which is more than INT_MAX, so it is rejected here.
  if (FrameAt(options.fromSeconds + options.seconds, options.framesPerSecond) >= static_cast<double>(INT_MAX))
    return "the capture is too long: more than " + std::to_string(INT_MAX) + " frames";
  // For example, --from 0.02 with --seconds 0.001 at 60 fps gives ceil(1.2) = 2 and ceil(1.26) =
  // 2, which is no frames at all. A WAV always passes this check through its extra frame.
  if (options.TotalFrames() <= options.FirstWrittenFrame())
    return "--seconds is shorter than one frame at " + std::to_string(options.framesPerSecond) + " fps";
  return options;
}
