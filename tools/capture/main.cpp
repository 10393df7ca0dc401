// velkarion-capture: the intro's own code on the offline backend. The
// virtual clock moves one frame period at each Present, so frame N at F
// frames per second is the same picture on every run; the music is
// rendered in step. Frames nobody writes are run but not drawn. The intro
// ends through a scripted WM_CLOSE after the last frame wanted and its own
// Shutdown, whose ExitProcess calls FinishCapture below.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <d3d8_offline.h>
#include <platform/backend.h>
#include <player_offline.h>
#include <win32_offline.h>

#include "app_state.h"
#include "capture_options.h"
#include "capture_output.h"
#include "intro.h"
#include "progress_bar.h"

namespace {

// The exit handler is a plain function called from inside the intro, so
// the run it finishes lives here.
struct CaptureRun {
  CaptureOptions options;
  std::unique_ptr<CaptureOutput> output;
  std::optional<ProgressBar> progress;
};
CaptureRun run;

[[noreturn]] void Fail(const std::string& message) {
  if (run.progress) run.progress->Finish();
  run.output.reset();  // stops ffmpeg, removes temporary files
  std::fprintf(stderr, "velkarion-capture: %s\n", message.c_str());
  std::fflush(nullptr);
  std::_Exit(1);
}

void WriteFrame(const std::uint32_t* pixels, std::uint64_t framesPresented) {
  const int index = static_cast<int>(framesPresented - 1);
  if (index >= run.options.FirstWrittenFrame()) {
    try {
      run.output->WriteFrame(pixels, index);
    } catch (const std::exception& error) {
      Fail(error.what());
    }
  }
  run.progress->Update(index + 1);
}

void FinishCapture(UINT) {
  run.progress->Finish();
  const int frames = offline::FramesPresented();
  if (frames != run.options.TotalFrames())
    Fail("the intro ended after " + std::to_string(frames) + " of " + std::to_string(run.options.TotalFrames()) +
         " frames");
  std::vector<std::int16_t> music;
  if (run.options.mode != CaptureMode::Frames) {
    // Without a sound output, or with a song that did not load, the intro
    // runs on silently, which a soundtrack must not pass off as music.
    if (!offline::SongPlayed()) Fail("the intro could not play its music");
    music = offline::RenderedMusic();
  }
  if (run.options.mode == CaptureMode::Wav) {
    const std::size_t wanted = 2 * static_cast<std::size_t>(std::floor(run.options.seconds * kMusicRate));
    if (music.size() < wanted) Fail("the intro rendered less music than asked for");
    music.resize(wanted);
  }
  try {
    run.output->Finish(music);
  } catch (const std::exception& error) {
    Fail(error.what());
  }
  run.output.reset();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(CaptureUsage, stdout);
    return 0;
  }
  std::variant<CaptureOptions, std::string> parsed = ParseCaptureOptions(argc, argv);
  if (const std::string* problem = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "velkarion-capture: %s\n%s", problem->c_str(), CaptureUsage);
    return 2;
  }
  run.options = std::get<CaptureOptions>(parsed);
  try {
    run.output = CreateCaptureOutput(run.options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velkarion-capture: %s\n", error.what());
    return 1;
  }
  run.progress.emplace(run.options.TotalFrames());

  platform::SelectBackend(platform::Backend::Offline);
  offline::UseRasteriser(run.options.rasteriser);
  offline::DrawOnlyFrames(
      [firstDrawn = static_cast<std::uint64_t>(run.options.FirstDrawnFrame())](std::uint64_t frame) {
        return frame >= firstDrawn;
      });
  offline::SetFrameRate(run.options.framesPerSecond);
  offline::ScriptMessage(run.options.TotalFrames(), WM_CLOSE);
  offline::SetFrameCallback(WriteFrame);
  offline::SetExitHandler(FinishCapture);
  EntryRoutine();
}
