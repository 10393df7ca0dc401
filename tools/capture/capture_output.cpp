#include "capture_output.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "ffmpeg_process.h"
#include "output_paths.h"
#include "png_frame.h"
#include "wav_file.h"

namespace {

class PngFrames final : public CaptureOutput {
 public:
  explicit PngFrames(const std::string& directory) : directory_(directory) { PrepareFramesDirectory(directory); }

  void WriteFrame(const std::uint32_t* pixels, int frameIndex) override {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.png", frameIndex);
    WriteFramePng(directory_ + name, pixels);
  }
  void Finish(const std::vector<std::int16_t>&) override {}

 private:
  std::string directory_;
};

class WavFile final : public CaptureOutput {
 public:
  explicit WavFile(const std::string& path) : path_(path) { CheckWritableFile(path); }

  void WriteFrame(const std::uint32_t*, int) override {}
  void Finish(const std::vector<std::int16_t>& music) override { WriteWav(path_, music, kMusicRate); }

 private:
  std::string path_;
};

// A private directory under the system's temporary one, removed with all
// it holds when this goes.
struct TemporaryDirectory {
  TemporaryDirectory() {
    const std::string pattern = (std::filesystem::temp_directory_path() / "velkarion-capture-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary directory like " + pattern);
    path = name.data();
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  std::string path;
};

// The picture streams to ffmpeg as the frames come; the soundtrack exists
// only once the intro has ended, so the video is encoded first into a
// temporary file and then joined with the soundtrack.
class Mp4Video final : public CaptureOutput {
 public:
  Mp4Video(const std::string& path, int framesPerSecond) : path_(path) {
    const std::optional<std::string> ffmpeg = FindFfmpeg();
    if (!ffmpeg) throw std::runtime_error("--mp4 needs ffmpeg, and no ffmpeg is installed (none on PATH)");
    ffmpeg_ = *ffmpeg;
    CheckWritableFile(path);
    work_.emplace();
    // "file:" keeps ffmpeg from reading a name as an option, a protocol or
    // an image sequence pattern.
    encoder_ = std::make_unique<FfmpegPipe>(
        ffmpeg_, std::vector<std::string>{
                     "-hide_banner", "-loglevel", "error", "-nostats", "-y", "-f", "rawvideo", "-pixel_format",
                     "bgr0",  // 0xXXRRGGBB words as they lie in memory
                     "-video_size", "640x480", "-framerate", std::to_string(framesPerSecond), "-i", "pipe:0",
                     "-pix_fmt", "yuv420p", "-f", "mp4", "file:" + VideoPath()});
  }
  void WriteFrame(const std::uint32_t* pixels, int) override {
    encoder_->Write(pixels, sizeof(std::uint32_t) * kFrameWidth * kFrameHeight);
  }

  void Finish(const std::vector<std::int16_t>& music) override {
    encoder_->Finish();
    WriteWav(AudioPath(), music, kMusicRate);
    RunFfmpeg(ffmpeg_, {"-nostdin", "-hide_banner", "-loglevel", "error", "-nostats", "-y", "-i",
                        "file:" + VideoPath(), "-i", "file:" + AudioPath(), "-map", "0:v", "-map", "1:a", "-c:v",
                        "copy", "-c:a", "aac", "-b:a", "192k", "-shortest", "-movflags", "+faststart", "-f", "mp4",
                        "file:" + path_});
  }

 private:
  std::string VideoPath() const { return work_->path + "/video.mp4"; }
  std::string AudioPath() const { return work_->path + "/audio.wav"; }

  std::string path_;
  std::string ffmpeg_;
  // Declared before the encoder, so ffmpeg has ended before it goes.
  std::optional<TemporaryDirectory> work_;
  std::unique_ptr<FfmpegPipe> encoder_;
};

}  // namespace

std::unique_ptr<CaptureOutput> CreateCaptureOutput(const CaptureOptions& options) {
  switch (options.mode) {
    case CaptureMode::Frames:
      return std::make_unique<PngFrames>(options.path);
    case CaptureMode::Wav:
      return std::make_unique<WavFile>(options.path);
    case CaptureMode::Mp4:
      return std::make_unique<Mp4Video>(options.path, options.framesPerSecond);
  }
  throw std::logic_error("unknown capture mode");
}
