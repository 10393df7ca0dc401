// velkarion itself, started as a user starts it, under a private Xvfb with
// no window manager.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "child_process.h"
#include "x_session.h"

namespace {

// A wide screen: the 4:3 picture is scaled to 960 x 720 between black bars
// 160 pixels wide.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;

std::vector<std::string> IntroEnvironment(const std::string& display, const std::string& audioFile) {
  std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "HOME=/tmp", "SDL_AUDIODRIVER=disk",
                                          "SDL_DISKAUDIOFILE=" + audioFile};
  if (!display.empty()) environment.push_back("DISPLAY=" + display);
  return environment;
}

class IntroUnderX : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.Running()) << "Xvfb did not start";
    intro.emplace(std::vector<std::string>{VELKARION_EXECUTABLE}, IntroEnvironment(session.DisplayName(), audioFile));
    window = session.WaitForWindow("Velkarion", 10.0);
    ASSERT_TRUE(window) << "no window named Velkarion appeared\n" << intro->Stderr();
    // Keys go where the focus is, as for a user at the keyboard.
    ASSERT_TRUE(session.WaitForFocus(*window, 10.0)) << "the window never took the focus";
  }
  void TearDown() override { std::remove(audioFile.c_str()); }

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
// the orderly shutdown, exit code 0.
class IntroUnderXSignalled : public IntroUnderX, public ::testing::WithParamInterface<int> {};

TEST_P(IntroUnderXSignalled, EndsTheOrderlyWay) {
  intro->Signal(GetParam());
  const std::optional<int> code = intro->WaitForExit(2.0);
  ASSERT_TRUE(code) << "still running two seconds after the signal";
  EXPECT_EQ(*code, 0) << intro->Stderr();
}

INSTANTIATE_TEST_SUITE_P(Signals, IntroUnderXSignalled, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

TEST_F(IntroUnderX, AWindowDestroyedByAnotherClientEndsItAsClosingDoes) {
  session.DestroyWindow(*window);
  const std::optional<int> code = intro->WaitForExit(2.0);
  ASSERT_TRUE(code) << "still running two seconds after its window was destroyed";
  EXPECT_EQ(*code, 0) << intro->Stderr();
  EXPECT_EQ(intro->Stderr().find("X Error"), std::string::npos) << intro->Stderr();
}

TEST_F(IntroUnderX, FillsTheScreenWithItsPictureAspectKept) {
  // Wait for frames to arrive, then look near the picture's top right
  // corner, where no effect draws.
  std::uint32_t corner = 0;
  for (int attempt = 0; attempt < 100 && corner != 0x10101C; ++attempt) {
    usleep(50'000);
    corner = session.RootPixel(1100, 4);
  }
  EXPECT_EQ(corner, 0x10101Cu);
  for (int x : {0, 150, 1130, kScreenWidth - 1}) EXPECT_EQ(session.RootPixel(x, 360), 0u) << "bar at x " << x;
  ASSERT_EQ(Xdotool({"key", "Escape"}), 0);
  EXPECT_EQ(intro->WaitForExit(2.0), 0);
}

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

}  // namespace
