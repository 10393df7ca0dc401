// velkarion itself, started as a user starts it, under a private Xvfb with
// no window manager. The program is this build's unless the run names
// another in VELKARION_INTRO_UNDER_TEST, as the release's checks do for the
// program they ship.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "intro_run.h"
#include "x_session.h"

namespace {

// A wide screen: the 4:3 picture is scaled to 960 x 720 between black bars
// 160 pixels wide.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;

std::string IntroUnderTest() {
  const char* named = std::getenv("VELKARION_INTRO_UNDER_TEST");
  return named && *named ? named : VELKARION_EXECUTABLE;
}

class IntroUnderX : public ::testing::Test {
 protected:
  void SetUp() override { StartIntroWindow({}); }
  void TearDown() override { std::remove(audioFile.c_str()); }

  // With sound, and `extraEnvironment` added to the intro's environment.
  void StartIntroWindow(const std::vector<std::string>& extraEnvironment) {
    StartIntro("disk", extraEnvironment);
    window = session.WaitForWindow("Velkarion", 10.0);
    ASSERT_TRUE(window) << "no window named Velkarion appeared\n" << intro->Stderr();
    // Keys go where the focus is, as for a user at the keyboard.
    ASSERT_TRUE(session.WaitForFocus(*window, 10.0)) << "the window never took the focus";
  }

  void StartIntro(const std::string& audioDriver, const std::vector<std::string>& extraEnvironment = {}) {
    ASSERT_TRUE(session.Running()) << "Xvfb did not start";
    std::vector<std::string> environment = IntroEnvironment(session.DisplayName(), audioFile, audioDriver);
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    intro.emplace(std::vector<std::string>{IntroUnderTest()}, environment);
  }

  // Viewable windows named Velkarion that are not the full-screen one.
  int Boxes() { return session.CountWindows("Velkarion", kScreenWidth, kScreenHeight).otherSized; }

  int Xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunCommand(argv, {"DISPLAY=" + session.DisplayName(), "PATH=/usr/bin:/bin"});
  }

  XSession session{kScreenWidth, kScreenHeight};
  std::string audioFile = "/tmp/velkarion-e2e-" + std::to_string(::getpid()) + ".raw";
  std::optional<ChildProcess> intro;
  std::optional<unsigned long> window;
};

TEST_F(IntroUnderX, EscapeEndsItWithCodeZeroWithinTwoSeconds) {
  ASSERT_EQ(Xdotool({"key", "Escape"}), 0);
  const std::optional<int> code = intro->WaitForExit(2.0);
  ASSERT_TRUE(code) << "still running two seconds after Escape";
  EXPECT_EQ(*code, 0) << intro->Stderr();
}

TEST_F(IntroUnderX, ClosingTheWindowEndsIt) {
  session.RequestClose(*window);
  const std::optional<int> code = intro->WaitForExit(2.0);
  ASSERT_TRUE(code) << "still running two seconds after the close request";
  EXPECT_EQ(*code, 0) << intro->Stderr();
}

// Ctrl+C, kill and a closed terminal all end it as closing does: through
// the orderly shutdown, exit code 0, with nothing left behind. Also while
// a message box is up: with no sound device the music's box ("Error during
// initialization of FMOD") comes up in start-up and waits for its OK.
struct SignalCase {
  int signal;
  bool musicBoxUp;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
  *out << sigabbrev_np(c.signal) << (c.musicBoxUp ? " with the music's box up" : "");
}

class IntroUnderXSignalled : public IntroUnderX, public ::testing::WithParamInterface<SignalCase> {
 protected:
  void SetUp() override {
    if (!GetParam().musicBoxUp) return IntroUnderX::SetUp();
    StartIntro("none-such");
    ASSERT_TRUE(WaitFor(10.0, [&] { return Boxes() == 1; })) << "the music's box never came up\n" << intro->Stderr();
  }
};

TEST_P(IntroUnderXSignalled, EndsTheOrderlyWay) {
  const std::vector<pid_t> children = ChildrenOf(intro->Pid());
  if (GetParam().musicBoxUp) {
    ASSERT_EQ(children.size(), 1u) << "the box's own process";
  }
  intro->Signal(GetParam().signal);
  const std::optional<int> code = intro->WaitForExit(2.0);
  ASSERT_TRUE(code) << "still running two seconds after the signal";
  EXPECT_EQ(*code, 0) << intro->Stderr();
  for (pid_t child : children) EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(child))) << child;
  EXPECT_TRUE(WaitFor(1.0, [&] { return session.CountWindows("Velkarion", kScreenWidth, kScreenHeight).count == 0; }))
      << "a window is left behind";
}

INSTANTIATE_TEST_SUITE_P(Signals, IntroUnderXSignalled,
                         ::testing::Values(SignalCase{SIGINT, false}, SignalCase{SIGTERM, false},
                                           SignalCase{SIGHUP, false}, SignalCase{SIGINT, true},
                                           SignalCase{SIGTERM, true}, SignalCase{SIGHUP, true}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) {
                           return std::string(sigabbrev_np(info.param.signal)) +
                                  (info.param.musicBoxUp ? "WithTheMusicBoxUp" : "");
                         });

TEST_F(IntroUnderX, AWindowDestroyedByAnotherClientEndsItAsClosingDoes) {
  session.DestroyWindow(*window);
  const std::optional<int> code = intro->WaitForExit(2.0);
  ASSERT_TRUE(code) << "still running two seconds after its window was destroyed";
  EXPECT_EQ(*code, 0) << intro->Stderr();
  EXPECT_EQ(intro->Stderr().find("X Error"), std::string::npos) << intro->Stderr();
}

// The picture as SDL's logical size shows it on this screen: the 640 x 480
// frame scaled by 3/2 to 960 x 720 between black bars, each screen pixel
// showing the frame pixel under its centre (nearest neighbour). Where a
// centre falls exactly on the border of two frame pixels either may show:
// OpenGL rasterisers round those ties either way.
constexpr int kPictureLeft = 160;
constexpr int kPictureWidth = 960;
constexpr int kScaleNumerator = 3, kScaleDenominator = 2;

// The frame pixels (first, second; the same but at a tie) that picture
// pixel `d` may show, along one axis: floor((d + 1/2) / scale).
std::pair<int, int> FramePixelsUnder(int d) {
  const int twiceTimesDenominator = (2 * d + 1) * kScaleDenominator;
  const int pixel = twiceTimesDenominator / (2 * kScaleNumerator);
  return {twiceTimesDenominator % (2 * kScaleNumerator) == 0 ? pixel - 1 : pixel, pixel};
}

// The picture pixel whose centre lies well inside frame pixel `s`.
int PicturePixelOver(int s) { return (2 * s + 1) * kScaleNumerator / (2 * kScaleDenominator); }

// How the intro presents: without OpenGL where OpenGL would draw on the
// processor, as under Xvfb; through SDL's OpenGL renderer when the user
// names it. Both show the same picture.
struct PresentationCase {
  const char* name;
  std::vector<std::string> environment;
  bool loadsOpenGl;
};

void PrintTo(const PresentationCase& c, std::ostream* out) { *out << c.name; }

class IntroUnderXPresented : public IntroUnderX, public ::testing::WithParamInterface<PresentationCase> {
 protected:
  void SetUp() override { StartIntroWindow(GetParam().environment); }
};

TEST_P(IntroUnderXPresented, FillsTheScreenWithItsPictureAspectKept) {
  // Wait for frames to arrive, then look near the picture's top right
  // corner, where no effect draws.
  std::uint32_t corner = 0;
  for (int attempt = 0; attempt < 100 && corner != 0x10101C; ++attempt) {
    usleep(50'000);
    corner = session.RootPixel(1100, 4);
  }
  EXPECT_EQ(corner, 0x10101Cu);
  const std::vector<std::uint32_t> screen = session.RootPixels();
  ASSERT_EQ(screen.size(), std::size_t(kScreenWidth) * kScreenHeight);
  const auto at = [&](int x, int y) { return screen[std::size_t(y) * kScreenWidth + x]; };

  int barPixels = 0;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if ((x < kPictureLeft || x >= kPictureLeft + kPictureWidth) && at(x, y) != 0) ++barPixels;
  EXPECT_EQ(barPixels, 0) << "pixels of the bars that are not black";

  // The frame, read back from the screen where no tie can blur it; then
  // every picture pixel must be one its centre may show.
  std::vector<std::uint32_t> frame(640 * 480);
  int frameEdges = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      frame[y * 640 + x] = at(kPictureLeft + PicturePixelOver(x), PicturePixelOver(y));
      if (x > 0 && frame[y * 640 + x] != frame[y * 640 + x - 1]) ++frameEdges;
    }
  ASSERT_GT(frameEdges, 1000) << "too plain a frame to tell one scaling from another";
  int wrong = 0;
  std::string firstWrong;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) {
      const auto [row1, row2] = FramePixelsUnder(y);
      const auto [column1, column2] = FramePixelsUnder(x);
      const std::uint32_t pixel = at(kPictureLeft + x, y);
      bool shown = false;
      for (int row : {row1, row2})
        for (int column : {column1, column2}) shown = shown || frame[row * 640 + column] == pixel;
      if (!shown && wrong++ == 0)
        firstWrong = "first at picture pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  EXPECT_EQ(wrong, 0) << "picture pixels that show no frame pixel under their centre; " << firstWrong;

  std::ifstream maps("/proc/" + std::to_string(intro->Pid()) + "/maps");
  const std::string mapped((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
  EXPECT_EQ(mapped.find("/libGL") != std::string::npos, GetParam().loadsOpenGl) << "OpenGL's libraries loaded";

  ASSERT_EQ(Xdotool({"key", "Escape"}), 0);
  EXPECT_EQ(intro->WaitForExit(2.0), 0) << intro->Stderr();
}

INSTANTIATE_TEST_SUITE_P(Presentations, IntroUnderXPresented,
                         ::testing::Values(PresentationCase{"WithoutOpenGl", {}, false},
                                           PresentationCase{"OnOpenGlRenderer", {"SDL_RENDER_DRIVER=opengl"}, true}),
                         [](const ::testing::TestParamInfo<PresentationCase>& info) { return info.param.name; });

TEST_F(IntroUnderX, PlaysItsMusicWhileItRuns) {
  usleep(1'500'000);
  ASSERT_EQ(Xdotool({"key", "Escape"}), 0);
  ASSERT_EQ(intro->WaitForExit(2.0), 0) << intro->Stderr();
  // SDL's disk driver wrote what the intro mixed: 16-bit stereo samples.
  std::ifstream in(audioFile, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 44'100u) << "less than a quarter second of audio";
  const auto* samples = reinterpret_cast<const std::int16_t*>(bytes.data());
  double sumOfSquares = 0.0;
  for (std::size_t i = 0; i < bytes.size() / 2; ++i) sumOfSquares += double(samples[i]) * samples[i];
  const double rms = std::sqrt(sumOfSquares / double(bytes.size() / 2));
  EXPECT_GT(rms, 300.0) << "the audio is silence";
}

TEST(IntroWithoutDisplay, EndsByItselfWithCodeZero) {
  ChildProcess intro({VELKARION_EXECUTABLE}, IntroEnvironment("", "/dev/null"));
  const std::optional<int> code = intro.WaitForExit(10.0);
  ASSERT_TRUE(code) << "hung without a display";
  EXPECT_EQ(*code, 0);
  EXPECT_NE(intro.Stderr().find("Velkarion: No valid video mode found"), std::string::npos) << intro.Stderr();
}

// Without a display the intro would say so on stderr: an empty stderr
// shows --version answered without starting it.
TEST(IntroWithoutDisplay, VersionAnswersWithoutStartingTheIntro) {
  ChildProcess intro({VELKARION_EXECUTABLE, "--version"}, IntroEnvironment("", "/dev/null"));
  EXPECT_EQ(intro.WaitForExit(10.0), 0);
  EXPECT_EQ(intro.Stdout(), "velkarion " VELKARION_VERSION "\n");
  EXPECT_EQ(intro.Stderr(), "");
}

// Arguments: --help and -h answer with the usage; anything else is
// refused with it, rather than starting a full-screen intro with sound.
// Without a display a started intro would say "No valid video mode found".
struct ArgumentCase {
  const char* name;
  const char* argument;
  int code;
};

void PrintTo(const ArgumentCase& c, std::ostream* out) { *out << c.name; }

class IntroArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(IntroArguments, AnswerOrRefuseWithoutStarting) {
  ChildProcess intro({VELKARION_EXECUTABLE, GetParam().argument}, IntroEnvironment("", "/dev/null"));
  EXPECT_EQ(intro.WaitForExit(10.0), GetParam().code);
  const std::string usage = GetParam().code == 0 ? intro.Stdout() : intro.Stderr();
  EXPECT_NE(usage.find("Usage: velkarion"), std::string::npos) << usage;
  EXPECT_NE(usage.find("--version"), std::string::npos) << usage;
  EXPECT_NE(usage.find("Escape"), std::string::npos) << usage;
  EXPECT_EQ(intro.Stderr().find("No valid video mode"), std::string::npos) << "the intro started";
}

INSTANTIATE_TEST_SUITE_P(Arguments, IntroArguments,
                         ::testing::Values(ArgumentCase{"Help", "--help", 0}, ArgumentCase{"H", "-h", 0},
                                           ArgumentCase{"Unknown", "--bogus", 2}, ArgumentCase{"Empty", "", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
