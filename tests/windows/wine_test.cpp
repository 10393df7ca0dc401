// A Windows build, velkarion-x64.exe or velkarion-x86.exe as the test
// preset names it, under Wine on a private Xvfb: the real Win32, Direct3D 8
// and GDI of Wine in place of our platform layer. scripts/test-windows.sh
// builds the executables and prepares two Wine prefixes beside each exe:
// wine/ with no sound driver, so the music's failure path runs every
// time, and wine-alsa/ with ALSA only, for the sound test. In both,
// Wine's call trace is limited to MessageBoxA, so that every box the
// program shows is on stderr with its text, shown or not.
#include <gtest/gtest.h>


#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "png_image.h"
#include "scratch_folder.h"
#include "x_session.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The exe under test, from the test preset's environment (test discovery
// runs without it); velkarion-frames.exe and the Wine prefixes are in its
// folder.
std::filesystem::path ExeUnderTest() {
  const char* exe = std::getenv("VELKARION_WINDOWS_EXE");
  return exe ? exe : "";
}
const std::filesystem::path kExe = ExeUnderTest();
const std::string kBuild = kExe.parent_path().string();

enum class Trace { kNone, kMessageBoxes };

// `home` holds the ALSA configuration (.asoundrc) of the wine-alsa prefix;
// empty for the prefix without sound.
std::vector<std::string> WineEnvironment(const std::string& display, Trace trace, const std::string& home = "") {
  std::vector<std::string> environment = {
      "PATH=/usr/bin:/bin", "HOME=" + (home.empty() ? std::string("/tmp") : home),
      "WINEPREFIX=" + kBuild + (home.empty() ? "/wine" : "/wine-alsa"),
      trace == Trace::kMessageBoxes ? "WINEDEBUG=-all,+relay" : "WINEDEBUG=-all",
      // No prompts to install Mono or Gecko, which nothing here needs.
      "WINEDLLOVERRIDES=mscoree,mshtml="};
  if (!display.empty()) environment.push_back("DISPLAY=" + display);
  return environment;
}

// The texts of the message boxes in a traced run, in order.
std::vector<std::string> MessageBoxTexts(const std::string& trace) {
  // Call user32.MessageBoxA(owner,address "text",address "caption",type)
  const std::string call = "Call user32.MessageBoxA(";
  std::vector<std::string> texts;
  for (std::size_t at = trace.find(call); at != std::string::npos; at = trace.find(call, at + 1)) {
    const std::size_t open = trace.find('"', at);
    const std::size_t close = trace.find('"', open + 1);
    if (open == std::string::npos || close == std::string::npos) break;
    texts.push_back(trace.substr(open + 1, close - open - 1));
  }
  return texts;
}

// `program` started by Wine's start.exe, which waits for it and ends with
// its exit code: the code a Windows parent sees. The Unix process that ran
// the program is no witness of it: after ExitProcess, Wine's server gives
// that process about a second to unload its drivers (OpenGL included, 0.6 s
// here on an idle machine) and then ends it with SIGKILL, so on a machine
// busy for a moment a program that ended with 0 shows as killed.
std::vector<std::string> Wine(const std::string& program, std::vector<std::string> arguments = {}) {
  if (kExe.empty())
    throw std::runtime_error("VELKARION_WINDOWS_EXE names no exe: run the tests with ctest --preset windows-x64-wine");
  std::vector<std::string> argv = {"wine", "start", "/wait", "/b", "/unix", kBuild + "/" + program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return argv;
}

// Wine's server outlives a program by a few seconds, and with it the
// desktop process that holds the X display of the run that started it; a
// program started meanwhile would draw through that run's display, gone
// with its Xvfb. So each test starts with no server left in its prefix.
void StopWineServer(const std::vector<std::string>& environment) {
  RunCommand({"wineserver", "-k"}, environment);
  RunCommand({"wineserver", "-w"}, environment);
}

// `program` in the exe's folder under Wine, with a server of its own.
std::unique_ptr<ChildProcess> StartWine(const std::vector<std::string>& argv,
                                        const std::vector<std::string>& environment) {
  StopWineServer(environment);
  return std::make_unique<ChildProcess>(argv, environment);
}

int Xdotool(const XSession& session, const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"xdotool"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunCommand(argv, {"DISPLAY=" + session.DisplayName(), "PATH=/usr/bin:/bin"});
}

using Clock = std::chrono::steady_clock;

template <class Condition>
bool WaitFor(double seconds, Condition condition) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// Within `tolerance` on each channel.
bool Near(std::uint32_t pixel, std::uint32_t wanted, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(Channel(pixel, shift) - Channel(wanted, shift)) > tolerance) return false;
  return true;
}

// The program takes the first display mode in its order of preference,
// which under Wine is a 16-bit one: the clear colour 0x10101C loses up to
// 7 on each channel to R5G6B5.
constexpr std::uint32_t kClearColour = 0x10101C;
constexpr int k16BitTolerance = 7;

TEST(IntroUnderWine, ShowsTheMusicBoxOnceThenTheIntroAndEndsOnEscapeWithCodeZero) {
  XSession session(kWidth, kHeight);
  ASSERT_TRUE(session.Running()) << "Xvfb did not start";
  const auto intro = StartWine(Wine(kExe.filename()), WineEnvironment(session.DisplayName(), Trace::kMessageBoxes));

  // Without a sound device the music's box comes up beside the full-screen
  // window, and start-up waits for it.
  ASSERT_TRUE(WaitFor(120, [&] { return session.CountWindows("Velkarion", kWidth, kHeight).otherSized == 1; }))
      << "no music box appeared\n" << intro->Stderr();
  ASSERT_EQ(Xdotool(session, {"key", "Return"}), 0);

  // Frames: the top right corner, where no effect draws, takes the clear
  // colour.
  ASSERT_TRUE(WaitFor(60, [&] { return Near(session.RootPixel(kWidth - 4, 4), kClearColour, k16BitTolerance); }))
      << "no frame reached the screen: corner " << std::hex << session.RootPixel(kWidth - 4, 4);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const std::vector<std::uint32_t> screen = session.RootPixels();
  ASSERT_EQ(screen.size(), static_cast<std::size_t>(kWidth * kHeight));

  // The logo's rectangle (32..288 x 400..464) is lit: its letters are
  // bright red and orange over the dark band.
  int litInLogo = 0;
  for (int y = 400; y < 464; ++y)
    for (int x = 32; x < 288; ++x) litInLogo += Channel(screen[y * kWidth + x], 16) > 0xC0;
  EXPECT_GT(litInLogo, 2000) << "the logo is not drawn";
  // Stars: near-white sprite centres above the band.
  int bright = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < kWidth; ++x) bright += Near(screen[y * kWidth + x], 0xFFFFFF, 0x20);
  EXPECT_GT(bright, 500) << "no galaxy";

  // The box came once: only the full-screen window is left.
  EXPECT_EQ(session.CountWindows("Velkarion", kWidth, kHeight).count, 1);

  ASSERT_EQ(Xdotool(session, {"key", "Escape"}), 0);
  const std::optional<int> code = intro->WaitForExit(30);
  ASSERT_TRUE(code) << "still running 30 s after Escape";
  EXPECT_EQ(*code, 0);
  EXPECT_EQ(MessageBoxTexts(intro->Stderr()), std::vector<std::string>{"Error during initialization of FMOD"});
}

TEST(IntroUnderWine, PlaysItsMusicThroughWaveOutWhenWineHasAnOutput) {
  // ALSA's default device, for this process only, is a file: what Wine's
  // wave-out plays, as 16-bit stereo samples.
  const ScratchFolder home("velkarion-wine-sound");
  const std::string audioFile = (home / "played.raw").string();
  std::ofstream(home / ".asoundrc") << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"" << audioFile
                                     << "\"\n  format \"raw\"\n}\n";
  XSession session(kWidth, kHeight);
  ASSERT_TRUE(session.Running()) << "Xvfb did not start";
  const auto intro =
      StartWine(Wine(kExe.filename()), WineEnvironment(session.DisplayName(), Trace::kMessageBoxes, home.Path().string()));
  ASSERT_TRUE(WaitFor(120, [&] { return Near(session.RootPixel(kWidth - 4, 4), kClearColour, k16BitTolerance); }))
      << "no frame reached the screen";
  std::this_thread::sleep_for(std::chrono::seconds(3));
  ASSERT_EQ(Xdotool(session, {"key", "Escape"}), 0);
  const std::optional<int> code = intro->WaitForExit(30);
  ASSERT_TRUE(code) << "still running 30 s after Escape";
  EXPECT_EQ(*code, 0);
  EXPECT_TRUE(MessageBoxTexts(intro->Stderr()).empty()) << "a box although the sound output opened";

  std::ifstream in(audioFile, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 176'400u) << "less than a second of sound";
  const auto* samples = reinterpret_cast<const std::int16_t*>(bytes.data());
  double sumOfSquares = 0.0;
  for (std::size_t i = 0; i < bytes.size() / 2; ++i) sumOfSquares += double(samples[i]) * samples[i];
  EXPECT_GT(std::sqrt(sumOfSquares / double(bytes.size() / 2)), 300.0) << "the sound is silence";
}

// Start-up failures through real faults of Wine's Direct3D 8. Each ends
// with its box and exit code 0.
TEST(IntroUnderWine, WithoutADisplayDirect3D8CannotStart) {
  // No X server: Wine's Direct3D has no OpenGL to run on, so
  // Direct3DCreate8 gives no object; the box cannot show and returns.
  const auto intro = StartWine(Wine(kExe.filename()), WineEnvironment("", Trace::kMessageBoxes));
  const std::optional<int> code = intro->WaitForExit(120);
  ASSERT_TRUE(code) << "hung without a display";
  EXPECT_EQ(*code, 0);
  EXPECT_EQ(MessageBoxTexts(intro->Stderr()), std::vector<std::string>{"DirectX 8 needed"});
}

TEST(IntroUnderWine, OnAScreenSmallerThan640x480NoVideoModeIsValid) {
  // The X screen offers no 640 x 480 mode, so no mode passes.
  XSession session(320, 240);
  ASSERT_TRUE(session.Running()) << "Xvfb did not start";
  const auto intro = StartWine(Wine(kExe.filename()), WineEnvironment(session.DisplayName(), Trace::kMessageBoxes));
  ASSERT_TRUE(WaitFor(120, [&] { return !MessageBoxTexts(intro->Stderr()).empty(); })) << "no box";
  // Return closes the box once it is up and has the focus.
  std::optional<int> code;
  for (int attempt = 0; attempt < 30 && !code; ++attempt) {
    ASSERT_EQ(Xdotool(session, {"key", "Return"}), 0);
    code = intro->WaitForExit(1);
  }
  ASSERT_TRUE(code) << "still running 30 s after the box came up";
  EXPECT_EQ(*code, 0);
  EXPECT_EQ(MessageBoxTexts(intro->Stderr()), std::vector<std::string>{"No valid video mode found"});
}

// An 8-bit RGB picture, kWidth x kHeight.
using Picture = std::vector<std::uint8_t>;

Picture ReadPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  in.get();
  if (magic != "P6" || width != kWidth || height != kHeight || maximum != 255) return {};
  Picture pixels(kWidth * kHeight * 3);
  in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  return in ? pixels : Picture{};
}

int Difference(const Picture& a, int i, const Picture& b, int j) {
  int largest = 0;
  for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(a[i * 3 + c] - b[j * 3 + c]));
  return largest;
}

// Where the two platforms draw by different rules, beyond the rounding of
// Wine's Direct3D 8 on software OpenGL (Gouraud and blend values exactly
// at k + 0.5 go either way: one step per operation).
enum class Area {
  // The logo: one texel to one pixel with texel boundaries on pixel
  // centres. Point sampling there takes the texel above under Wine (floor
  // (u·W) here), so the logo moves by a pixel while the picture under its
  // translucent edges stays.
  kLogo,
  // Text: each platform's own GDI rasteriser makes the glyphs (FreeType
  // with our rules here, Wine's hinted rendering there). The scroller's
  // window and the credit line's strip on the band.
  kGlyphs,
  kRest,
};

Area AreaOf(int x, int y) {
  if (x >= 16 && x < 304 && y >= 400 && y < 464) return Area::kLogo;
  const bool scroller = x >= 224 && x < 624 && y >= 24 && y < 368;
  const bool credits = x >= 288 && y >= 428 && y < 452;
  return scroller || credits ? Area::kGlyphs : Area::kRest;
}

struct FrameComparison {
  int differing = 0;        // pixels that differ at all
  int largest = 0;          // their largest channel difference
  int worstRest = 0;        // the largest outside logo and text, neighbour rule applied
  int worstLogo = 0;        // the same in the logo's rectangle
  int glyphPixelsOver4 = 0;  // text-area pixels more than 4 off, neighbour rule applied
};

// The neighbour rule: a pixel's difference is that to the nearest of the
// Linux pixel and its eight neighbours, since a texel-boundary sample may
// land one texel, here one pixel, away.
FrameComparison Compare(const Picture& linux, const Picture& wine) {
  FrameComparison result;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int i = y * kWidth + x;
      const int same = Difference(wine, i, linux, i);
      if (same == 0) continue;
      ++result.differing;
      result.largest = std::max(result.largest, same);
      int nearest = same;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx >= 0 && nx < kWidth && ny >= 0 && ny < kHeight)
            nearest = std::min(nearest, Difference(wine, i, linux, ny * kWidth + nx));
        }
      switch (AreaOf(x, y)) {
        case Area::kLogo: result.worstLogo = std::max(result.worstLogo, nearest); break;
        case Area::kGlyphs: result.glyphPixelsOver4 += nearest > 4; break;
        case Area::kRest: result.worstRest = std::max(result.worstRest, nearest); break;
      }
    }
  return result;
}

TEST(FramesUnderWine, MatchTheLinuxCaptureOfTheSameFrames) {
  // Frames 120 to 122 at 60 per second: galaxy, logo and the first lines
  // of scroll text on screen.
  constexpr int kFirst = 120;
  constexpr int kCount = 3;
  const ScratchFolder base("velkarion-wine-frames");
  const std::string wineDir = (base / "wine").string();
  const std::string linuxDir = (base / "linux").string();
  std::filesystem::create_directories(wineDir);

  XSession session(kWidth, kHeight);
  ASSERT_TRUE(session.Running()) << "Xvfb did not start";
  const auto frames =
      StartWine(Wine("velkarion-frames.exe", {"Z:" + wineDir, std::to_string(kFirst), std::to_string(kCount)}),
                WineEnvironment(session.DisplayName(), Trace::kNone));
  const std::optional<int> code = frames->WaitForExit(600);
  ASSERT_TRUE(code) << "velkarion-frames.exe did not finish";
  ASSERT_EQ(*code, 0) << frames->Stderr();

  // [1.995 s, 2.045 s) holds frames 120, 121 and 122 exactly.
  ASSERT_EQ(RunCommand({VELKARION_CAPTURE_EXECUTABLE, "--frames", linuxDir, "--from", "1.995", "--seconds", "0.05"},
                       {"PATH=/usr/bin:/bin", "HOME=/tmp"}),
            0);

  for (int frame = kFirst; frame < kFirst + kCount; ++frame) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d", frame);
    const Picture wine = ReadPpm(wineDir + name + ".ppm");
    ASSERT_FALSE(wine.empty()) << "no frame " << frame << " from Wine";
    const Picture linux = ReadPng(linuxDir + name + ".png", kWidth, kHeight, PngFormat::kRgb);
    const FrameComparison result = Compare(linux, wine);
    std::printf("frame %d: %d differing pixels, largest channel difference %d; neighbour rule: worst %d outside "
                "logo and text, %d in the logo, %d text pixels more than 4 off\n",
                frame, result.differing, result.largest, result.worstRest, result.worstLogo,
                result.glyphPixelsOver4);
    // Galaxy, band and backdrop: a few rounding steps, as several star
    // sprites add up (ONE/ONE) on one pixel.
    EXPECT_LE(result.worstRest, 4) << "frame " << frame;
    // The logo's translucent edges over the stars that stay in place: the
    // worst seen is 23 (frames 120 to 122, and 298 to 300).
    EXPECT_LE(result.worstLogo, 32) << "frame " << frame;
    // Other glyphs, in the same places: their own pixels, a few thousand
    // of the 307,200.
    EXPECT_LE(result.glyphPixelsOver4, 6000) << "frame " << frame;
  }
}

}  // namespace
