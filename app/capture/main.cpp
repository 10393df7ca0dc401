// velkarion-capture: the intro's own code on the offline backend, started
// and stopped as offline_intro.h does it, with its music. The virtual
// clock moves one frame period at each Present, so frame N at F frames per
// second is the same picture on every run; the music is rendered in step
// and streams to the output as it is made. Frames nobody writes are run
// but not drawn.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <variant>

#include <d3d8_offline.h>
#include <platform/backend.h>
#include <platform/standard_streams.h>
#include <player_offline.h>
#include <win32_offline.h>

#include "capture_options.h"
#include "capture_output.h"
#include "frame_clock.h"
#include "interruption.h"
#include "intro.h"
#include "offline_intro.h"
#include "progress_bar.h"
#include "velkarion_version.h"

namespace {

// The frame and music sinks are plain functions called from inside the
// intro, so the run they write to lives here.
struct CaptureRun {
  CaptureOptions options;
  std::unique_ptr<CaptureOutput> output;
  std::optional<ProgressBar> progress;
  // Samples of music taken so far, and how many are wanted in all.
  std::size_t musicTaken = 0;
  std::size_t musicWanted = 0;
};
CaptureRun run;

// What went wrong, for the user: std::bad_alloc's own text says little.
std::string Cause(const std::exception& error) {
  return dynamic_cast<const std::bad_alloc*>(&error) ? "out of memory" : error.what();
}

[[noreturn]] void Fail(const std::string& message) {
  if (run.progress) run.progress->Finish();
  run.output.reset();  // stops ffmpeg, removes unfinished files
  std::fprintf(stderr, "velkarion-capture: %s\n", CaughtInterruption() ? "interrupted" : message.c_str());
  std::fflush(nullptr);
  if (CaughtInterruption()) EndByCaughtSignal();
  std::_Exit(1);
}

void WriteFrame(const std::uint32_t* pixels, std::uint64_t framesPresented) {
  const int index = static_cast<int>(framesPresented - 1);
  try {
    ThrowIfInterrupted();
    if (index >= run.options.FirstWrittenFrame()) run.output->WriteFrame(pixels, index);
  } catch (const std::exception& error) {
    Fail(Cause(error));
  }
  run.progress->Update(index + 1);
}

// A WAV takes exactly its seconds of music; a video all that comes, which
// ffmpeg cuts to the picture's length.
void WriteMusic(const std::int16_t* samples, std::size_t count) {
  const std::size_t taken = std::min(count, run.musicWanted - run.musicTaken);
  run.musicTaken += taken;
  try {
    if (taken > 0) run.output->WriteMusic(samples, taken);
  } catch (const std::exception& error) {
    Fail(Cause(error));
  }
}

void FinishCapture() {
  run.progress->Finish();
  // Without a sound output, or with a song that did not load, the intro
  // runs on silently, which a soundtrack must not pass off as music.
  if (run.options.mode != CaptureMode::Frames && !offline::SongPlayed()) Fail("the intro could not play its music");
  if (run.options.mode == CaptureMode::Wav && run.musicTaken < run.musicWanted)
    Fail("the intro rendered less music than asked for");
  try {
    ThrowIfInterrupted();
    run.output->Finish();
  } catch (const std::exception& error) {
    Fail(Cause(error));
  }
  run.output.reset();
}

// The intro run to its end; anything it throws (memory or a thread it
// cannot have) ends the capture as a failed write would.
void RunIntro() {
  try {
    if (const char* failure = StartOfflineIntro(WithMusic::Yes))
      Fail(std::string("the intro could not start: ") + failure);
    for (int frame = 0; frame < run.options.TotalFrames(); ++frame) {
      FrameClock::Tick();
      ComposeFrame();
    }
    StopOfflineIntro();
  } catch (const std::exception& error) {
    Fail("the intro failed: " + Cause(error));
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Asked before /dev/null takes its place: "-" then has nowhere to go.
  const bool stdoutClosed = fcntl(STDOUT_FILENO, F_GETFD) == -1;
  platform::OpenClosedStandardStreams();
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(CaptureUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("velkarion-capture %s\n", kVelkarionVersion);
    return 0;
  }
  std::variant<CaptureOptions, std::string> parsed = ParseCaptureOptions(argc, argv);
  if (const std::string* problem = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "velkarion-capture: %s\n%s", problem->c_str(), CaptureUsage);
    return 2;
  }
  run.options = std::get<CaptureOptions>(parsed);
  if (run.options.path == "-" && run.options.mode != CaptureMode::Frames && stdoutClosed)
    Fail("cannot write standard output: it is closed");
  // A file size limit fails a write like a full disk, instead of killing
  // the capture with its files half-written.
  signal(SIGXFSZ, SIG_IGN);
  CatchInterruptions();
  try {
    run.output = CreateCaptureOutput(run.options);
  } catch (const std::exception& error) {
    Fail(Cause(error));
  }
  run.progress.emplace(run.options.TotalFrames());

  platform::SelectBackend(platform::Backend::Offline);
  offline::UseRasteriser(run.options.rasteriser);
  offline::DrawOnlyFrames(
      [firstDrawn = static_cast<std::uint64_t>(run.options.FirstDrawnFrame())](std::uint64_t frame) {
        return frame >= firstDrawn;
      });
  offline::SetFrameRate(run.options.framesPerSecond);
  offline::SetFrameCallback(WriteFrame);
  if (run.options.mode != CaptureMode::Frames) {
    run.musicWanted = run.options.mode == CaptureMode::Wav
                          ? SoundtrackSamples(run.options.seconds)
                          : SIZE_MAX;
    offline::SetMusicSink(WriteMusic);
  }
  // The intro runs with its music in every mode; where nothing takes the
  // music (frames), it is dropped as it is made.
  RunIntro();
  FinishCapture();
  return 0;
}
