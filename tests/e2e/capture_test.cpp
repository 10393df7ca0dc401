// velkarion-capture, run as a user runs it: frames, soundtrack, video and
// the refusals of bad command lines.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "sanitized_build.h"
#include "scratch_folder.h"
#include "png_image.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kBackground = 0x10101C;

struct RunResult {
  int code;
  std::string stderrText;
};

RunResult RunCapture(const std::vector<std::string>& arguments, const std::string& path = "/usr/bin:/bin") {
  std::vector<std::string> argv = {VELKARION_CAPTURE_EXECUTABLE};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  ChildProcess capture(argv, {"PATH=" + path, "HOME=/tmp"});
  const std::optional<int> code = capture.WaitForExit(60.0);
  return {code.value_or(-1), capture.Stderr()};
}

std::vector<unsigned char> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A frame as the capture wrote it, RGB, 640 x 480 unless --size said
// otherwise (ReadPng throws on any other size).
struct Picture {
  std::vector<std::uint8_t> rgb;
  int width = 640;
  std::uint32_t Pixel(unsigned x, unsigned y) const {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  }
};

Picture ReadFrame(const fs::path& path, int width = 640, int height = 480) {
  return {ReadPng(path.string(), width, height, PngFormat::kRgb), width};
}

std::uint32_t LittleEndian(const std::vector<unsigned char>& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[at + i];
  return value;
}

class Capture : public ::testing::Test {
 protected:
  static std::vector<std::string> Names(const fs::path& directory) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  ScratchFolder work{"velkarion-capture-test"};
};

TEST_F(Capture, ShortCaptureWritesItsFramesAsPictures) {
  const RunResult result = RunCapture({"--frames", (work / "frames").string(), "--fps", "10", "--seconds", "0.5"});
  ASSERT_EQ(result.code, 0) << result.stderrText;
  EXPECT_NE(result.stderrText.find("5/5 frames 100%"), std::string::npos) << result.stderrText;

  const std::vector<std::string> expected = {"frame-000000.png", "frame-000001.png", "frame-000002.png",
                                             "frame-000003.png", "frame-000004.png"};
  ASSERT_EQ(Names(work / "frames"), expected);
  for (const std::string& name : expected) {
    Picture picture;
    ASSERT_NO_THROW(picture = ReadFrame(work / "frames" / name)) << name;
    // The top-right corner is clear of every effect; the logo sits at the
    // bottom left.
    EXPECT_EQ(picture.Pixel(639, 0), kBackground) << name;
    EXPECT_NE(picture.Pixel(150, 432), kBackground) << name;
  }
}

TEST_F(Capture, FramesAreTheSameOnEveryRunAndFromAnyStart) {
  for (const char* directory : {"first", "second"})
    ASSERT_EQ(RunCapture({"--frames", (work / directory).string(), "--fps", "10", "--seconds", "0.4"}).code, 0);
  const RunResult later = RunCapture(
      {"--frames", (work / "later").string(), "--fps", "10", "--from", "0.3", "--seconds", "0.1"});
  ASSERT_EQ(later.code, 0) << later.stderrText;

  for (const char* name : {"frame-000000.png", "frame-000001.png", "frame-000002.png", "frame-000003.png"})
    EXPECT_EQ(ReadBytes(work / "first" / name), ReadBytes(work / "second" / name)) << name;
  // The frames are moving, so equal files above mean equal time, not a still.
  EXPECT_NE(ReadBytes(work / "first" / "frame-000002.png"), ReadBytes(work / "first" / "frame-000003.png"));
  ASSERT_EQ(Names(work / "later"), std::vector<std::string>{"frame-000003.png"});
  EXPECT_EQ(ReadBytes(work / "later" / "frame-000003.png"), ReadBytes(work / "first" / "frame-000003.png"));
}

TEST_F(Capture, WavHoldsExactlyTheSecondsOfMusicAsked) {
  struct Case {
    const char* seconds;
    std::uint32_t samplePairs;
  };
  // The second length ends just past a frame whose clock time falls a
  // fraction of a sample short of it.
  for (const Case& c : {Case{"1.5", 66150}, Case{"0.0166666683", 735}}) {
    const fs::path wav = work / (std::string(c.seconds) + ".wav");
    const RunResult result = RunCapture({"--wav", wav.string(), "--seconds", c.seconds});
    ASSERT_EQ(result.code, 0) << c.seconds << "\n" << result.stderrText;

    const std::vector<unsigned char> bytes = ReadBytes(wav);
    const std::uint32_t dataBytes = c.samplePairs * 4;  // 16-bit stereo
    ASSERT_EQ(bytes.size(), 44 + dataBytes) << c.seconds;
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(LittleEndian(bytes, 4, 4), 36 + dataBytes);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(LittleEndian(bytes, 16, 4), 16u);
    EXPECT_EQ(LittleEndian(bytes, 20, 2), 1u);  // PCM
    EXPECT_EQ(LittleEndian(bytes, 22, 2), 2u);  // stereo
    EXPECT_EQ(LittleEndian(bytes, 24, 4), 44100u);
    EXPECT_EQ(LittleEndian(bytes, 28, 4), 44100u * 4);
    EXPECT_EQ(LittleEndian(bytes, 32, 2), 4u);
    EXPECT_EQ(LittleEndian(bytes, 34, 2), 16u);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(LittleEndian(bytes, 40, 4), dataBytes);
  }

  // Music, not silence or a trickle: loud samples in each half second.
  const std::vector<unsigned char> bytes = ReadBytes(work / "1.5.wav");
  for (std::size_t part = 0; part < 3; ++part) {
    int loudest = 0;
    for (std::size_t i = 44 + part * 88200; i < 44 + (part + 1) * 88200; i += 2)
      loudest = std::max(loudest, std::abs(static_cast<std::int16_t>(LittleEndian(bytes, i, 2))));
    EXPECT_GT(loudest, 2000) << "half second " << part;
  }
}

// Frames on a small disk of their own (a tmpfs in a mount namespace of the
// capture's own, as above): the frame that does not fit is named with the
// cause.
TEST_F(Capture, FramesOnAFullDiskSayTheDiskIsFull) {
  ASSERT_EQ(RunCommand({"unshare", "-rm", "true"}, {"PATH=/usr/bin:/bin"}), 0)
      << "this test needs unprivileged user namespaces (unshare -rm)";
  const fs::path disk = work / "disk";
  fs::create_directory(disk);
  ChildProcess capture({"unshare", "-rm", "sh", "-c", "mount -t tmpfs -o size=1m none \"$0\" && exec \"$@\"",
                        disk.string(), VELKARION_CAPTURE_EXECUTABLE, "--frames", (disk / "frames").string(),
                        "--seconds", "2"},
                       {"PATH=/usr/bin:/bin", "HOME=/tmp"});
  EXPECT_EQ(capture.WaitForExit(60.0), 1) << capture.Stderr();
  EXPECT_NE(capture.Stderr().find(".png: No space left on device\n"), std::string::npos) << capture.Stderr();
}

TEST_F(Capture, HelpPrintsTheUsageAndSucceeds) {
  for (const char* option : {"--help", "-h"}) {
    ChildProcess capture({VELKARION_CAPTURE_EXECUTABLE, option}, {"PATH=/usr/bin:/bin", "HOME=/tmp"});
    EXPECT_EQ(capture.WaitForExit(10.0), 0) << option;
    EXPECT_EQ(capture.Stdout().rfind("usage: velkarion-capture --frames DIR", 0), 0u) << capture.Stdout();
    EXPECT_EQ(capture.Stderr(), "") << option;
  }
}

TEST_F(Capture, VersionPrintsTheProjectsVersion) {
  ChildProcess capture({VELKARION_CAPTURE_EXECUTABLE, "--version"}, {"PATH=/usr/bin:/bin", "HOME=/tmp"});
  EXPECT_EQ(capture.WaitForExit(10.0), 0);
  EXPECT_EQ(capture.Stdout(), "velkarion-capture " VELKARION_VERSION "\n");
  EXPECT_EQ(capture.Stderr(), "");
}

// Larger pictures hold the intro's scaled up by the largest whole factor
// that fits, centred, on black: the golden frame, pixel for pixel.
TEST_F(Capture, LargerFramesHoldTheGoldenFrameScaledByWholePixelsOnBlack) {
  struct Case {
    int width, height, factor, left, top;
  };
  const Picture golden = ReadFrame(fs::path(VELKARION_GOLDEN_DIR) / "frame-000510.png");
  for (const Case& c : {Case{1920, 1080, 2, 320, 60}, Case{1366, 768, 1, 363, 144}, Case{1300, 1000, 2, 10, 20}}) {
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    const fs::path frames = work / size;
    const RunResult result =
        RunCapture({"--frames", frames.string(), "--from", "8.5", "--seconds", "0.01", "--size", size});
    ASSERT_EQ(result.code, 0) << size << "\n" << result.stderrText;
    Picture written;
    ASSERT_NO_THROW(written = ReadFrame(frames / "frame-000510.png", c.width, c.height)) << size;
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const int sourceX = (x - c.left) / c.factor, sourceY = (y - c.top) / c.factor;
        const bool inPicture = x >= c.left && y >= c.top && sourceX < 640 && sourceY < 480;
        wrong += written.Pixel(x, y) != (inPicture ? golden.Pixel(sourceX, sourceY) : 0u);
      }
    EXPECT_EQ(wrong, 0) << size;
  }
}

TEST_F(Capture, BadCommandLinesFailWithAMessageAndWriteNothing) {
  const std::string regularFile = (work / "file").string();
  std::ofstream(regularFile) << "not a directory";
  const std::string frames = (work / "frames").string();
  const std::string wav = (work / "music.wav").string();
  const std::string mp4 = (work / "intro.mp4").string();
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{}, "give exactly one of --frames, --wav and --mp4"},
      {{"--frames", frames}, "--seconds is required"},
      {{"--frames", frames, "--wav", wav, "--seconds", "1"}, "give exactly one"},
      {{"--frames", frames, "--seconds", "0"}, "--seconds must be a positive number"},
      {{"--frames", frames, "--seconds", "-2"}, "--seconds must be a positive number"},
      {{"--frames", frames, "--seconds", "1x"}, "--seconds must be a positive number"},
      {{"--frames", frames, "--seconds", "nan"}, "--seconds must be a positive number"},
      {{"--frames", frames, "--seconds", "0x10"}, "--seconds must be a positive number"},
      {{"--frames", frames, "--from", "0x1", "--seconds", "1"}, "--from must be a number of seconds"},
      {{"--frames", frames, "--seconds", "1", "--seconds", "2"}, "--seconds is given twice"},
      {{"--frames", frames, "--seconds"}, "--seconds needs a value"},
      {{"--frames", frames, "--fps", "0", "--seconds", "1"}, "--fps must be a whole number"},
      {{"--frames", frames, "--fps", "29.97", "--seconds", "1"}, "--fps must be a whole number"},
      {{"--frames", frames, "--from", "-1", "--seconds", "1"}, "--from must be a number of seconds"},
      {{"--frames", frames, "--seconds", "1e12"}, "too long"},
      {{"--wav", wav, "--from", "1", "--seconds", "1"}, "--from goes only with --frames"},
      {{"--wav", wav, "--fps", "30", "--seconds", "1"}, "--fps does not go with --wav"},
      {{"--frames", frames, "--rasteriser", "fancy", "--seconds", "1"},
       "--rasteriser must be fast or reference"},
      {{"--wav", wav, "--rasteriser", "reference", "--seconds", "1"}, "--rasteriser does not go with --wav"},
      {{"--wav", wav, "--size", "1920x1080", "--seconds", "1"}, "--size does not go with --wav"},
      {{"--frames", frames, "--size", "639x480", "--seconds", "1"}, "--size must be WIDTHxHEIGHT"},
      {{"--frames", frames, "--size", "640x479", "--seconds", "1"}, "--size must be WIDTHxHEIGHT"},
      {{"--frames", frames, "--size", "3841x2160", "--seconds", "1"}, "--size must be WIDTHxHEIGHT"},
      {{"--frames", frames, "--size", "3840x2161", "--seconds", "1"}, "--size must be WIDTHxHEIGHT"},
      {{"--frames", frames, "--size", "1920x", "--seconds", "1"}, "--size must be WIDTHxHEIGHT"},
      {{"--frames", frames, "--size", "1920*1080", "--seconds", "1"}, "--size must be WIDTHxHEIGHT"},
      {{"--frames", frames, "--size", "1920x1080x2", "--seconds", "1"}, "--size must be WIDTHxHEIGHT"},
      {{"--frames", frames, "--size", "+1920x1080", "--seconds", "1"}, "--size must be WIDTHxHEIGHT"},
      {{"--mp4", mp4, "--size", "641x480", "--seconds", "1"}, "--mp4 needs an even width and height"},
      {{"--mp4", mp4, "--size", "640x481", "--seconds", "1"}, "--mp4 needs an even width and height"},
      {{"--frames", frames, "--seconds", "1", "--loud"}, "unknown argument \"--loud\""},
      {{"--frames", regularFile, "--seconds", "1"}, "is not a directory"},
      {{"--frames", regularFile + "/frames", "--seconds", "1"}, "cannot make the directory"},
      {{"--wav", regularFile + "/music.wav", "--seconds", "1"}, "cannot write"},
      {{"--wav", work.Path().string(), "--seconds", "1"}, "cannot write"},
  };
  for (const Case& c : cases) {
    std::string commandLine;
    for (const std::string& argument : c.arguments) commandLine += " " + argument;
    const RunResult result = RunCapture(c.arguments);
    EXPECT_NE(result.code, 0) << commandLine;
    EXPECT_NE(result.stderrText.find(c.message), std::string::npos) << commandLine << "\n" << result.stderrText;
    EXPECT_FALSE(fs::exists(frames)) << commandLine;
    EXPECT_FALSE(fs::exists(wav)) << commandLine;
    EXPECT_FALSE(fs::exists(mp4)) << commandLine;
  }
}

TEST_F(Capture, Mp4WithoutFfmpegSaysSo) {
  const fs::path video = work / "intro.mp4";
  const RunResult result = RunCapture({"--mp4", video.string(), "--seconds", "1"}, work.Path().string());
  EXPECT_NE(result.code, 0);
  EXPECT_NE(result.stderrText.find("needs ffmpeg"), std::string::npos) << result.stderrText;
  EXPECT_FALSE(fs::exists(video));
}

// An H.264 video as upload sites take it, with AAC sound, at the size
// asked; the same bytes on every run.
TEST_F(Capture, Mp4IsAVideoWithSound) {
  ASSERT_EQ(RunCommand({"ffmpeg", "-version"}, {"PATH=/usr/bin:/bin"}), 0) << "ffmpeg is not installed (./test.sh installs it)";
  for (const char* name : {"intro.mp4", "again.mp4"}) {
    const RunResult result =
        RunCapture({"--mp4", (work / name).string(), "--fps", "10", "--seconds", "1", "--size", "1280x720"});
    ASSERT_EQ(result.code, 0) << result.stderrText;
  }
  const fs::path video = work / "intro.mp4";
  const std::vector<unsigned char> bytes = ReadBytes(video);
  ASSERT_GT(bytes.size(), 12u);
  EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 8), "ftyp");
  EXPECT_TRUE(bytes == ReadBytes(work / "again.mp4")) << "two runs gave different videos";

  ChildProcess probe({"ffprobe", "-v", "error", "-show_entries",
                      "stream=codec_type,codec_name,profile,width,height,pix_fmt,sample_rate,channels", "-of",
                      "compact=nokey=1", "file:" + video.string()},
                     {"PATH=/usr/bin:/bin"});
  ASSERT_EQ(probe.WaitForExit(30.0), 0) << probe.Stderr();
  const std::string streams = probe.Stdout();
  EXPECT_NE(streams.find("stream|h264|High|video|1280|720|yuv420p"), std::string::npos) << streams;
  EXPECT_NE(streams.find("stream|aac|LC|audio|"), std::string::npos) << streams;
  // Both streams decode.
  ASSERT_EQ(RunCommand({"ffmpeg", "-v", "error", "-i", "file:" + video.string(), "-map", "0:v", "-map", "0:a",
                        "-f", "null", "-"},
                       {"PATH=/usr/bin:/bin"}),
            0);
  EXPECT_EQ(Names(work.Path()), (std::vector<std::string>{"again.mp4", "intro.mp4"})) << "no scratch file left beside them";
}

// A video written in place (standard output here, a pipe) cannot seek back
// to an MP4's index: it comes as Matroska, with the very streams of the MP4.
TEST_F(Capture, Mp4ToAPipeIsMatroskaWithTheSameStreams) {
  ASSERT_EQ(RunCommand({"ffmpeg", "-version"}, {"PATH=/usr/bin:/bin"}), 0) << "ffmpeg is not installed (./test.sh installs it)";
  const std::vector<std::string> options = {"--fps", "10", "--seconds", "1"};
  std::vector<std::string> file = {"--mp4", (work / "intro.mp4").string()};
  file.insert(file.end(), options.begin(), options.end());
  ASSERT_EQ(RunCapture(file).code, 0);
  std::vector<std::string> piped = {"bash", "-c", "set -o pipefail; \"$0\" --mp4 - \"$@\" | cat > \"$CASE\"/piped",
                                    VELKARION_CAPTURE_EXECUTABLE};
  piped.insert(piped.end(), options.begin(), options.end());
  ChildProcess shell(piped, {"PATH=/usr/bin:/bin", "HOME=/tmp", "CASE=" + work.Path().string()});
  ASSERT_EQ(shell.WaitForExit(60.0), 0) << shell.Stderr();

  auto probe = [&](const std::vector<std::string>& argv) {
    ChildProcess tool(argv, {"PATH=/usr/bin:/bin"});
    EXPECT_EQ(tool.WaitForExit(30.0), 0) << tool.Stderr();
    return tool.Stdout();
  };
  EXPECT_EQ(probe({"ffprobe", "-v", "error", "-show_entries", "format=format_name", "-of", "compact=nokey=1",
                   "file:" + (work / "piped").string()}),
            "format|matroska,webm\n");
  // The packets of both streams, hashed: the same in both containers.
  auto packets = [&](const fs::path& video) {
    return probe({"ffmpeg", "-v", "error", "-i", "file:" + video.string(), "-map", "0", "-c", "copy", "-f",
                  "streamhash", "-"});
  };
  const std::string inMp4 = packets(work / "intro.mp4");
  EXPECT_NE(inMp4.find("1,a,SHA256="), std::string::npos) << inMp4;
  EXPECT_EQ(packets(work / "piped"), inMp4);
}

// The music of the frames before --from is rendered to move the song on,
// and kept nowhere: five minutes more of intro take no more memory (kept,
// they would take 52 MB).
TEST_F(Capture, MemoryDoesNotGrowWithTheTimeCaptured) {
  if (kSanitizedBuild) GTEST_SKIP() << "a sanitizer's allocator keeps freed memory";
  long peakKilobytes[2] = {};
  const char* starts[2] = {"0", "300"};
  for (int i = 0; i < 2; ++i) {
    ChildProcess capture({VELKARION_CAPTURE_EXECUTABLE, "--frames", (work / starts[i]).string(), "--fps", "10",
                          "--from", starts[i], "--seconds", "0.1"},
                         {"PATH=/usr/bin:/bin", "HOME=/tmp"});
    ASSERT_EQ(capture.WaitForExit(120.0), 0) << capture.Stderr();
    peakKilobytes[i] = capture.PeakMemoryKilobytes();
  }
  EXPECT_LT(peakKilobytes[1] - peakKilobytes[0], 8 * 1024)
      << "peak " << peakKilobytes[0] << " kB from 0 s, " << peakKilobytes[1] << " kB from 300 s";
}

// A soundtrack written from a shell line as a user would type it, run with
// bash (errexit, pipefail) in a fresh folder, "$0" the capture and "$@"
// its length: the line succeeds, and the file it names afterwards holds
// the same bytes as a plain run writes.
struct SoundtrackCase {
  const char* name;
  std::string line;
  std::string written;  // empty where the bytes go nowhere to be read
  bool needsRoot = false;
};

void PrintTo(const SoundtrackCase& c, std::ostream* out) { *out << c.name; }

class CapturedSoundtrack : public Capture, public ::testing::WithParamInterface<SoundtrackCase> {
 protected:
  static const std::vector<unsigned char>& Plain() {
    static const std::vector<unsigned char> bytes = [] {
      const ScratchFolder folder("velkarion-capture-plain");
      RunCapture({"--wav", (folder / "plain.wav").string(), "--seconds", "2"});
      return ReadBytes(folder / "plain.wav");
    }();
    return bytes;
  }
};

TEST_P(CapturedSoundtrack, IsWrittenWhereTheLineSends) {
  const SoundtrackCase& c = GetParam();
  if (c.needsRoot && geteuid() != 0) GTEST_SKIP() << "only root can do what this line does";
  ASSERT_GT(Plain().size(), 44u);
  ChildProcess shell({"bash", "-c", "set -eo pipefail; cd \"$CASE\"; " + c.line, VELKARION_CAPTURE_EXECUTABLE,
                      "--seconds", "2"},
                     {"PATH=/usr/bin:/bin", "HOME=/tmp", "CASE=" + work.Path().string()});
  ASSERT_EQ(shell.WaitForExit(60.0), 0) << c.line << "\n" << shell.Stderr();
  if (!c.written.empty()) {
    EXPECT_TRUE(ReadBytes(work / c.written) == Plain()) << c.line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EachLine, CapturedSoundtrack,
    ::testing::Values(
        // A closed stderr is not taken by the first file opened, the WAV.
        SoundtrackCase{"StderrClosed", R"("$0" --wav out.wav "$@" 2>&-)", "out.wav"},
        // The progress bar meets EPIPE once head has gone, and the capture runs on.
        SoundtrackCase{"StderrAPipeItsReaderClosed", R"("$0" --wav out.wav "$@" 2>&1 >/dev/null | head -c1 >/dev/null)",
                       "out.wav"},
        // Standard output, a FIFO and a device take the bytes in place and stay what they are.
        SoundtrackCase{"StandardOutputAPipe", R"("$0" --wav - "$@" | cat > out.wav)", "out.wav"},
        // Under a /dev of its own (a tmpfs in a mount namespace of its own),
        // so that a capture that would replace /dev/stdout replaces only that one.
        SoundtrackCase{"DevStdoutAPipe",
                       R"(unshare -rm sh -c 'mount -t tmpfs none /dev && ln -s /proc/self/fd/1 /dev/stdout && exec "$@"' \
                            sh "$0" --wav /dev/stdout "$@" | cat > out.wav)",
                       "out.wav"},
        SoundtrackCase{"Fifo", R"(mkfifo fifo; timeout 60 cat fifo > out.wav & "$0" --wav fifo "$@"; wait $!; test -p fifo)",
                       "out.wav"},
        SoundtrackCase{"DeviceNode", R"(mknod null c 1 3; "$0" --wav null "$@"; test -c null)", "", true},
        SoundtrackCase{"StandardOutputClosed",
                       R"(! "$0" --wav - "$@" >&- 2>err; grep -qx "velkarion-capture: cannot write standard output: it is closed" err)",
                       ""},
        // Symlinks are followed to the file they lead to, which is replaced; they stay.
        SoundtrackCase{"SymlinkChain",
                       R"(mkdir d; echo old > d/real.wav; ln -s real.wav d/link; ln -s d/link top.wav
                          "$0" --wav top.wav "$@"; test -L top.wav; test -L d/link)",
                       "d/real.wav"},
        SoundtrackCase{"DanglingSymlink", R"(mkdir d; ln -s d/new.wav link.wav; "$0" --wav link.wav "$@"; test -L link.wav)",
                       "d/new.wav"},
        // The file replaced leaves its mode (and owner) to the new one; its hard links keep the old.
        SoundtrackCase{"ModeKeptHardLinkParted",
                       R"sh(echo old > out.wav; chmod 600 out.wav; ln out.wav other
                          "$0" --wav out.wav "$@"; test "$(stat -c %a out.wav)" = 600; test "$(cat other)" = old)sh",
                       "out.wav"},
        SoundtrackCase{"OwnerKept",
                       R"sh(echo old > out.wav; chown 65534:65534 out.wav; chmod 2640 out.wav
                          "$0" --wav out.wav "$@"; test "$(stat -c '%a %u %g' out.wav)" = "2640 65534 65534")sh",
                       "out.wav", true},
        // The longest name a file may have: its staged name is cut to fit beside it.
        SoundtrackCase{"NameOfTheLongestLength", R"("$0" --wav ")" + std::string(251, 'n') + R"(.wav" "$@")",
                       std::string(251, 'n') + ".wav"}),
    [](const ::testing::TestParamInfo<SoundtrackCase>& info) { return std::string(info.param.name); });

// A capture that does not finish leaves nothing: not under its name, not
// beside it, not in the temporary directory.
class UnfinishedCapture : public Capture {
 protected:
  void SetUp() override {
    Capture::SetUp();
    ASSERT_EQ(RunCommand({"ffmpeg", "-version"}, {"PATH=/usr/bin:/bin"}), 0)
        << "ffmpeg is not installed (./test.sh installs it)";
  }

  // A fresh output directory and temporary directory for each run.
  std::vector<std::string> Start(const std::string& mode, const std::string& seconds) {
    fs::remove_all(work / "out");
    fs::remove_all(work / "tmp");
    fs::create_directory(work / "out");
    fs::create_directory(work / "tmp");
    const std::string name = mode == "--wav" ? "music.wav" : "intro.mp4";
    return {VELKARION_CAPTURE_EXECUTABLE, mode, (work / "out" / name).string(), "--seconds", seconds};
  }
  static std::vector<std::string> Environment(const fs::path& folder) {
    return {"PATH=/usr/bin:/bin", "HOME=/tmp", "TMPDIR=" + (folder / "tmp").string()};
  }
  void ExpectNothingLeft(const std::string& what) {
    EXPECT_EQ(Names(work / "out"), std::vector<std::string>{}) << what;
    EXPECT_EQ(Names(work / "tmp"), std::vector<std::string>{}) << what;
  }
};

// Each signal that would end the capture: sent while it runs, or the CPU
// time limit's own (its hard limit far off, so the capture has time to
// clean up). Those whose default dumps core are kept from leaving one.
struct Ending {
  const char* mode;
  int signal;
  bool fromCpuLimit;
};

std::vector<Ending> Endings() {
  std::vector<Ending> endings;
  for (const char* mode : {"--wav", "--mp4"})
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                       SIGPWR, SIGRTMIN + 1})
      endings.push_back({mode, signal, false});
  // ffmpeg has the limit too and would race the capture to it: a soundtrack only.
  endings.push_back({"--wav", SIGXCPU, true});
  return endings;
}

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.mode << " " << strsignal(ending.signal); }

class SignalledCapture : public UnfinishedCapture, public ::testing::WithParamInterface<Ending> {};

TEST_P(SignalledCapture, EndsByThatSignalWithNothingLeft) {
  const Ending& ending = GetParam();
  const std::string what = std::string(ending.mode) + " " + strsignal(ending.signal);
  std::vector<std::string> argv = {"prlimit", "--core=0"};
  if (ending.fromCpuLimit) argv.push_back("--cpu=1:60");
  for (const std::string& argument : Start(ending.mode, "3000")) argv.push_back(argument);
  ChildProcess capture(argv, Environment(work.Path()));
  if (!ending.fromCpuLimit) {
    // Under way: the first frame is counted.
    for (int wait = 0; wait < 3000 && capture.Stderr().find(" frames ") == std::string::npos; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(capture.Stderr().find(" frames "), std::string::npos) << what << " did not start";
    capture.Signal(ending.signal);
  }
  EXPECT_EQ(capture.WaitForExit(60.0), 128 + ending.signal) << what << "\n" << capture.Stderr();
  EXPECT_NE(capture.Stderr().find("velkarion-capture: interrupted"), std::string::npos) << what;
  ExpectNothingLeft(what);
}

INSTANTIATE_TEST_SUITE_P(EachEnding, SignalledCapture, ::testing::ValuesIn(Endings()),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                           const int signal = info.param.signal;
                           std::string name = std::string(info.param.mode + 2) + "_" +
                                              (signal >= SIGRTMIN ? "RTMINplus" + std::to_string(signal - SIGRTMIN)
                                                                  : std::string(sigabbrev_np(signal)));
                           if (info.param.fromCpuLimit) name += "_FromTheCpuLimit";
                           return name;
                         });

// Opening a FIFO waits for its reader; a signal then ends the capture by
// that signal, as at any other time, and the FIFO stays.
TEST_F(UnfinishedCapture, ASignalWhileItWaitsForAFifosReaderEndsIt) {
  const fs::path fifo = work / "out" / "fifo";
  std::vector<std::string> argv = Start("--wav", "10");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  argv[2] = fifo.string();
  ChildProcess capture(argv, Environment(work.Path()));
  // Its handlers are in place before it opens the FIFO, so once the kernel
  // holds it in that open (waiting for the FIFO's partner) it catches the
  // signal. Asked of the kernel rather than of the signal mask, which under
  // an emulator is the emulator's own.
  auto waitsForTheReader = [&] {
    std::ifstream wchan("/proc/" + std::to_string(capture.Pid()) + "/wchan");
    std::string where;
    return std::getline(wchan, where) && where == "wait_for_partner";
  };
  for (int wait = 0; wait < 3000 && !waitsForTheReader(); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(waitsForTheReader()) << "never waited for the FIFO's reader\n" << capture.Stderr();
  capture.Signal(SIGTERM);
  EXPECT_EQ(capture.WaitForExit(30.0), 128 + SIGTERM) << capture.Stderr();
  EXPECT_EQ(capture.Stderr(), "velkarion-capture: interrupted\n");
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// nohup's ignored SIGHUP is the user's wish: the capture runs on and finishes.
TEST_F(UnfinishedCapture, AHangupUnderNohupLeavesItRunning) {
  std::vector<std::string> argv = Start("--wav", "60");
  argv.insert(argv.begin(), "nohup");
  ChildProcess capture(argv, Environment(work.Path()));
  for (int wait = 0; wait < 3000 && capture.Stderr().find(" frames ") == std::string::npos; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  capture.Signal(SIGHUP);
  ASSERT_EQ(capture.WaitForExit(60.0), 0) << capture.Stderr();
  EXPECT_EQ(fs::file_size(work / "out" / "music.wav"), 44u + 60u * 44100u * 4u);
}

// ffmpeg ended under the capture: it says how, and leaves nothing. A
// stopped ffmpeg does not hold up a capture ended by a signal.
struct FfmpegFate {
  const char* name;
  int toFfmpeg;
  int toCapture;  // 0: none
  int exitCode;
  const char* message;
};

void PrintTo(const FfmpegFate& fate, std::ostream* out) { *out << fate.name; }

class FfmpegUnderTheCapture : public UnfinishedCapture, public ::testing::WithParamInterface<FfmpegFate> {};

TEST_P(FfmpegUnderTheCapture, IsReportedWithNothingLeft) {
  const FfmpegFate& fate = GetParam();
  ChildProcess capture(Start("--mp4", "3000"), Environment(work.Path()));
  for (int wait = 0; wait < 3000 && capture.Stderr().find(" frames ") == std::string::npos; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream children("/proc/" + std::to_string(capture.Pid()) + "/task/" + std::to_string(capture.Pid()) +
                         "/children");
  pid_t ffmpeg = 0;
  ASSERT_TRUE(children >> ffmpeg) << "no ffmpeg under the capture";
  kill(ffmpeg, fate.toFfmpeg);
  if (fate.toCapture != 0) capture.Signal(fate.toCapture);
  const std::optional<int> code = capture.WaitForExit(30.0);
  if (!code) kill(ffmpeg, SIGKILL);  // not to leave it stopped
  EXPECT_EQ(code, fate.exitCode) << capture.Stderr();
  EXPECT_NE(capture.Stderr().find(fate.message), std::string::npos) << capture.Stderr();
  ExpectNothingLeft(fate.name);
}

INSTANTIATE_TEST_SUITE_P(
    EachFate, FfmpegUnderTheCapture,
    ::testing::Values(FfmpegFate{"Killed", SIGKILL, 0, 1, "velkarion-capture: ffmpeg ended (signal 9)\n"},
                      FfmpegFate{"Terminated", SIGTERM, 0, 1, "velkarion-capture: ffmpeg ended with exit code 255\n"},
                      FfmpegFate{"StoppedAsTheCaptureIsTerminated", SIGSTOP, SIGTERM, 128 + SIGTERM,
                                 "velkarion-capture: interrupted\n"}),
    [](const ::testing::TestParamInfo<FfmpegFate>& info) { return std::string(info.param.name); });

// What the capture cannot have (memory, a process for ffmpeg) ends it with
// the cause, and with nothing left.
struct Shortage {
  const char* name;
  std::vector<std::string> limit;  // the command that sets it and starts the capture
  const char* mode;
  // It says one of these: short of memory, a thread's stack may be what fails.
  std::vector<std::string> messages;
};

void PrintTo(const Shortage& shortage, std::ostream* out) { *out << shortage.name; }

class CaptureShortOf : public UnfinishedCapture, public ::testing::WithParamInterface<Shortage> {};

TEST_P(CaptureShortOf, SaysWhatItLackedWithNothingLeft) {
  const Shortage& shortage = GetParam();
  auto limits = [&](const std::string& word) {
    return std::any_of(shortage.limit.begin(), shortage.limit.end(),
                       [&](const std::string& part) { return part.rfind(word, 0) == 0; });
  };
  if (limits("--as") && kSanitizedBuild) GTEST_SKIP() << "a sanitizer reserves more address space than any such limit";
  if (limits("setpriv") && geteuid() != 0) GTEST_SKIP() << "only root can start the capture as another user";
  std::vector<std::string> argv = shortage.limit;
  for (const std::string& argument : Start(shortage.mode, "2")) argv.push_back(argument);
  // The other user writes its output here.
  fs::permissions(work.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(work / "out", fs::perms::all);
  ChildProcess capture(argv, Environment(work.Path()));
  EXPECT_EQ(capture.WaitForExit(60.0), 1) << capture.Stderr();
  const std::string said = capture.Stderr();
  EXPECT_TRUE(std::any_of(shortage.messages.begin(), shortage.messages.end(),
                          [&](const std::string& message) { return said.find(message) != std::string::npos; }))
      << said;
  ExpectNothingLeft(shortage.name);
}

INSTANTIATE_TEST_SUITE_P(
    EachShortage, CaptureShortOf,
    ::testing::Values(Shortage{"Memory",
                               {"prlimit", "--as=39845888"},
                               "--wav",
                               {"velkarion-capture: the intro failed: out of memory\n",
                                "velkarion-capture: the intro failed: Resource temporarily unavailable\n"}},
                      Shortage{"ProcessesForFfmpeg",
                               {"prlimit", "--nproc=1", "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"},
                               "--mp4",
                               {"velkarion-capture: cannot start /usr/bin/ffmpeg: Resource temporarily unavailable\n"}}),
    [](const ::testing::TestParamInfo<Shortage>& info) { return std::string(info.param.name); });

// A file size limit stands in for a full disk: writes fail the same way.
TEST_F(UnfinishedCapture, AWriteThatFailsEndsItWithNothingLeft) {
  for (const char* mode : {"--wav", "--mp4"}) {
    std::vector<std::string> argv = {"prlimit", "--fsize=200000"};
    for (const std::string& argument : Start(mode, "10")) argv.push_back(argument);
    ChildProcess capture(argv, Environment(work.Path()));
    EXPECT_EQ(capture.WaitForExit(60.0), 1) << mode << "\n" << capture.Stderr();
    EXPECT_NE(capture.Stderr().find("File too large"), std::string::npos) << mode << "\n" << capture.Stderr();
    ExpectNothingLeft(mode);
  }
}

}  // namespace
