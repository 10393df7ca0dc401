#include "capture_output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ffmpeg_process.h"
#include "interruption.h"
#include "output_file.h"
#include "output_paths.h"
#include "png_frame.h"
#include "scaled_frame.h"
#include "staged_file.h"
#include "wav_file.h"

namespace {

class PngFrames final : public CaptureOutput {
 public:
  PngFrames(const std::string& directory, int width, int height) : directory_(directory), scaled_(width, height) {
    PrepareFramesDirectory(directory);
  }

  void WriteFrame(const std::uint32_t* pixels, int frameIndex) override {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.png", frameIndex);
    png_.Write(directory_ + name, scaled_.Scale(pixels), scaled_.Width(), scaled_.Height());
  }
  void WriteMusic(const std::int16_t*, std::size_t) override {}
  void Finish() override {}

 private:
  std::string directory_;
  ScaledFrame scaled_;
  PngFrameWriter png_;
};

class WavFile final : public CaptureOutput {
 public:
  WavFile(const std::string& path, std::size_t samples)
      : file_(path), wav_(file_.Descriptor(), file_.Name(), kMusicRate, sizeof(std::int16_t) * samples) {}

  void WriteFrame(const std::uint32_t*, int) override {}
  void WriteMusic(const std::int16_t* samples, std::size_t count) override { wav_.Write(samples, count); }
  void Finish() override {
    wav_.Finish();
    file_.Commit();
  }

 private:
  OutputFile file_;
  WavWriter wav_;
};

// The picture streams to ffmpeg and the sound to a WAV file as they come,
// each into a scratch file beside the video's final name (in the temporary
// directory for a video written in place); once the intro has ended,
// ffmpeg joins the two into the video. (One ffmpeg reading both on two
// pipes deadlocks: it opens its inputs one after the other, each waiting
// for data the other pipe holds back.) The scratch files are never
// committed, so they go in any case.
class Mp4Video final : public CaptureOutput {
 public:
  Mp4Video(const std::string& path, int framesPerSecond, int width, int height) : scaled_(width, height) {
    const std::optional<std::string> ffmpeg = FindFfmpeg();
    if (!ffmpeg) throw std::runtime_error("--mp4 needs ffmpeg, and no ffmpeg is installed (none on PATH)");
    ffmpeg_ = *ffmpeg;
    file_.emplace(path);
    video_.emplace(file_->ScratchBeside());
    audio_.emplace(file_->ScratchBeside());
    // The sound's length is not known: the picture's ends it.
    wav_.emplace(audio_->Descriptor(), audio_->TemporaryPath(), kMusicRate, 0);
    // "file:" keeps ffmpeg from reading a name as an option, a protocol or
    // an image sequence pattern. The settings are those upload sites ask
    // for: H.264 High profile, 4:2:0, two B-frames, a closed group of
    // pictures every half second; quality-based (CRF 18, close to
    // transparent), not a bit rate. "bitexact" keeps the encoder's version
    // out of the file, so the same frames give the same bytes.
    const std::string keyframeInterval = std::to_string(std::max(1, framesPerSecond / 2));
    encoder_.emplace(
        ffmpeg_, std::vector<std::string>{
                     "-hide_banner", "-loglevel", "error", "-nostats", "-y",
                     // 0xXXRRGGBB words as they lie in memory
                     "-f", "rawvideo", "-pixel_format", "bgr0",
                     "-video_size", std::to_string(scaled_.Width()) + "x" + std::to_string(scaled_.Height()),
                     "-framerate", std::to_string(framesPerSecond), "-i", "pipe:0",
                     "-c:v", "libx264", "-preset", "medium", "-crf", "18", "-profile:v", "high",
                     "-pix_fmt", "yuv420p", "-bf", "2", "-g", keyframeInterval,
                     "-fflags", "+bitexact", "-flags:v", "+bitexact",
                     "-f", "mp4", "file:" + video_->TemporaryPath()});
  }
  void WriteFrame(const std::uint32_t* pixels, int) override {
    encoder_->Write(scaled_.Scale(pixels), sizeof(std::uint32_t) * scaled_.Width() * scaled_.Height());
  }
  void WriteMusic(const std::int16_t* samples, std::size_t count) override { wav_->Write(samples, count); }
  void Finish() override {
    encoder_->Finish();
    wav_->Finish();
    std::vector<std::string> join = {
        "-nostdin", "-hide_banner", "-loglevel", "error", "-nostats", "-y",
        "-i", "file:" + video_->TemporaryPath(), "-f", "wav", "-i", "file:" + audio_->TemporaryPath(),
        "-map", "0:v", "-map", "1:a", "-c:v", "copy", "-c:a", "aac", "-b:a", "384k", "-shortest",
        "-fflags", "+bitexact", "-flags:a", "+bitexact"};
    if (const StagedFile* staged = file_->Staged()) {
      // The index goes first, for players that start before the file is in.
      join.insert(join.end(), {"-movflags", "+faststart", "-f", "mp4", "file:" + staged->TemporaryPath()});
      RunFfmpeg(ffmpeg_, join);
    } else {
      // Written in place, it cannot seek back to an index: the same
      // streams in Matroska, which needs none. (A fragmented MP4 would
      // start the picture a B-frame's delay after the sound.)
      join.insert(join.end(), {"-f", "matroska", "pipe:1"});
      RunFfmpeg(ffmpeg_, join, file_->Descriptor());
    }
    ThrowIfInterrupted();
    file_->Commit();
  }

 private:
  std::string ffmpeg_;
  ScaledFrame scaled_;
  // Declared before the encoder, so ffmpeg has ended before the files go.
  std::optional<OutputFile> file_;
  std::optional<StagedFile> video_;
  std::optional<StagedFile> audio_;
  std::optional<WavWriter> wav_;
  std::optional<FfmpegPipe> encoder_;
};

}  // namespace

std::size_t SoundtrackSamples(double seconds) {
  return 2 * static_cast<std::size_t>(std::floor(seconds * kMusicRate));
}

std::unique_ptr<CaptureOutput> CreateCaptureOutput(const CaptureOptions& options) {
  switch (options.mode) {
    case CaptureMode::Frames:
      return std::make_unique<PngFrames>(options.path, options.width, options.height);
    case CaptureMode::Wav:
      return std::make_unique<WavFile>(options.path, SoundtrackSamples(options.seconds));
    case CaptureMode::Mp4:
      return std::make_unique<Mp4Video>(options.path, options.framesPerSecond, options.width, options.height);
  }
  throw std::logic_error("unknown capture mode");
}
