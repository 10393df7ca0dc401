// velkarion on machines that are not as they should be, each fault made by
// the real part that causes it: a sound server stopped (SIGSTOP) before or
// while the intro plays, X screens of other depths, a screen that changes
// size, closed standard descriptors, limits on threads and open files.
// Whatever the machine, the intro never hangs, ends within two seconds of
// being asked to, with code 0, and says on stderr why something is missing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "child_process.h"
#include "intro_run.h"
#include "sanitized_build.h"
#include "x_session.h"

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
// The frame's background, which the picture shows near its top left and
// top right corners.
constexpr std::uint32_t kBackground = 0x10101C;

bool NearColour(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

int Xdotool(const std::string& display, const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"xdotool"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunCommand(argv, {"DISPLAY=" + display, "PATH=/usr/bin:/bin"});
}

std::string TemporaryDirectory() {
  char path[] = "/tmp/velkarion-faults-XXXXXX";
  return mkdtemp(path) ? path : "";
}

// A PulseAudio server of the test's own, on a socket in a folder of its
// own, playing into a null sink: a user's sound server, which the test can
// stop (SIGSTOP) as a hung one is.
class PulseServer {
 public:
  PulseServer() : directory(TemporaryDirectory()) {
    const std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "HOME=" + directory,
                                                  "XDG_RUNTIME_DIR=" + directory};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid = Spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes", "-L",
                 "module-null-sink", "-L", "module-native-protocol-unix socket=" + Socket() + " auth-anonymous=1"},
                environment, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ready = pid > 0 && WaitFor(10.0, [&] { return std::filesystem::exists(Socket()); });
  }
  ~PulseServer() {
    if (pid > 0) {
      kill(pid, SIGCONT);
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    std::filesystem::remove_all(directory);
  }
  PulseServer(const PulseServer&) = delete;
  PulseServer& operator=(const PulseServer&) = delete;

  bool Ready() const { return ready; }
  void Stop() { kill(pid, SIGSTOP); }
  // The intro's environment to play through this server on `display`.
  std::vector<std::string> IntroEnvironmentOn(const std::string& display) const {
    std::vector<std::string> environment = IntroEnvironment(display, "/dev/null", "pulseaudio");
    environment.insert(environment.end(), {"PULSE_SERVER=unix:" + Socket(), "XDG_RUNTIME_DIR=" + directory});
    return environment;
  }

 private:
  std::string Socket() const { return directory + "/native"; }
  std::string directory;
  pid_t pid = -1;
  bool ready = false;
};

// The sound server stops answering while the intro plays: asked to end,
// it does not wait for the server.
struct EndingCase {
  const char* name;
  bool escape;  // else SIGTERM
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

class IntroUnderXSoundStoppedMidPlay : public ::testing::TestWithParam<EndingCase> {};

TEST_P(IntroUnderXSoundStoppedMidPlay, EndsWithinTwoSeconds) {
  PulseServer server;
  ASSERT_TRUE(server.Ready()) << "pulseaudio did not start";
  XSession session(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(session.Running());
  ChildProcess intro({VELKARION_EXECUTABLE}, server.IntroEnvironmentOn(session.DisplayName()));
  const std::optional<unsigned long> window = session.WaitForWindow("Velkarion", 10.0);
  ASSERT_TRUE(window) << intro.Stderr();
  ASSERT_TRUE(session.WaitForFocus(*window, 10.0));
  usleep(1'000'000);  // playing
  ASSERT_EQ(intro.Stderr().find("FMOD"), std::string::npos) << "no music to stop: " << intro.Stderr();
  server.Stop();
  usleep(500'000);  // long enough for SDL's audio thread to wait on it
  if (GetParam().escape)
    ASSERT_EQ(Xdotool(session.DisplayName(), {"key", "Escape"}), 0);
  else
    intro.Signal(SIGTERM);
  const std::optional<int> code = intro.WaitForExit(2.0);
  ASSERT_TRUE(code) << "still running two seconds after it was asked to end";
  EXPECT_EQ(*code, 0) << intro.Stderr();
  EXPECT_EQ(session.CountWindows("Velkarion", kScreenWidth, kScreenHeight).count, 0) << "the screen not given back";
}

INSTANTIATE_TEST_SUITE_P(Endings, IntroUnderXSoundStoppedMidPlay,
                         ::testing::Values(EndingCase{"Escape", true}, EndingCase{"Sigterm", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The server is stopped before the intro starts: after a bounded wait the
// intro takes the path of no sound device, its box and all; a signal ends
// it during the wait as well as with the box up.
struct StoppedAtStartCase {
  const char* name;
  bool waitForBox;
};

void PrintTo(const StoppedAtStartCase& c, std::ostream* out) { *out << c.name; }

class IntroUnderXSoundStoppedAtStart : public ::testing::TestWithParam<StoppedAtStartCase> {};

TEST_P(IntroUnderXSoundStoppedAtStart, TakesTheNoSoundPathAndStillEnds) {
  PulseServer server;
  ASSERT_TRUE(server.Ready()) << "pulseaudio did not start";
  server.Stop();
  XSession session(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(session.Running());
  ChildProcess intro({VELKARION_EXECUTABLE}, server.IntroEnvironmentOn(session.DisplayName()));
  if (GetParam().waitForBox) {
    ASSERT_TRUE(WaitFor(5.0, [&] { return session.CountWindows("Velkarion", kScreenWidth, kScreenHeight).otherSized == 1; }))
        << "the music's box never came up\n" << intro.Stderr();
    EXPECT_NE(intro.Stderr().find("the sound server did not answer"), std::string::npos) << intro.Stderr();
    EXPECT_NE(intro.Stderr().find("Velkarion: Error during initialization of FMOD"), std::string::npos);
  } else {
    ASSERT_TRUE(session.WaitForWindow("Velkarion", 10.0)) << intro.Stderr();
  }
  intro.Signal(SIGTERM);
  // Within the rest of the wait for the server, and two seconds more.
  const std::optional<int> code = intro.WaitForExit(GetParam().waitForBox ? 2.0 : 4.0);
  ASSERT_TRUE(code) << "still running after SIGTERM\n" << intro.Stderr();
  EXPECT_EQ(*code, 0) << intro.Stderr();
}

INSTANTIATE_TEST_SUITE_P(Signals, IntroUnderXSoundStoppedAtStart,
                         ::testing::Values(StoppedAtStartCase{"DuringTheWait", false},
                                           StoppedAtStartCase{"WithTheBoxUp", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every depth an X server offers: the picture shows (its background, to
// the precision the depth holds) and the intro runs until Escape. Where SDL
// can neither write the framebuffer nor render to it (depth 8), it says so
// and ends, rather than ending with nothing said.
struct DepthCase {
  int depth;
  int tolerance;  // the depth's rounding of an 8-bit channel
  bool shows;
};

void PrintTo(const DepthCase& c, std::ostream* out) { *out << "depth " << c.depth; }

class IntroUnderXOfDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(IntroUnderXOfDepth, ShowsItsPictureOrSaysWhyNot) {
  XSession session(kScreenWidth, kScreenHeight, GetParam().depth);
  ASSERT_TRUE(session.Running()) << "Xvfb did not start at depth " << GetParam().depth;
  ChildProcess intro({VELKARION_EXECUTABLE}, IntroEnvironment(session.DisplayName(), "/dev/null"));
  if (!GetParam().shows) {
    EXPECT_TRUE(WaitFor(10.0, [&] { return intro.Stderr().find("Velkarion: No valid video mode found") != std::string::npos; }))
        << intro.Stderr();
    intro.Signal(SIGTERM);  // its box
    EXPECT_EQ(intro.WaitForExit(2.0), 0) << intro.Stderr();
    return;
  }
  const std::optional<unsigned long> window = session.WaitForWindow("Velkarion", 10.0);
  ASSERT_TRUE(window) << intro.Stderr();
  // Near the picture's top right corner, where no effect draws.
  EXPECT_TRUE(WaitFor(10.0, [&] { return NearColour(session.RootPixel(1100, 4), kBackground, GetParam().tolerance); }))
      << std::hex << session.RootPixel(1100, 4) << "\n" << intro.Stderr();
  EXPECT_EQ(session.RootPixel(80, 360), 0u) << "the bar beside the picture";
  usleep(1'000'000);
  ASSERT_FALSE(intro.WaitForExit(0.0)) << "ended by itself\n" << intro.Stderr();
  ASSERT_TRUE(session.WaitForFocus(*session.WaitForWindow("Velkarion", 1.0), 10.0));
  ASSERT_EQ(Xdotool(session.DisplayName(), {"key", "Escape"}), 0);
  EXPECT_EQ(intro.WaitForExit(2.0), 0) << intro.Stderr();
}

INSTANTIATE_TEST_SUITE_P(Depths, IntroUnderXOfDepth,
                         ::testing::Values(DepthCase{16, 8, true}, DepthCase{24, 0, true}, DepthCase{30, 1, true},
                                           DepthCase{8, 0, false}),
                         [](const auto& info) { return "Depth" + std::to_string(info.param.depth); });

// A screen that changes size while the intro runs (RandR; Xephyr's screen
// follows its window): the window follows, and the picture is laid out for
// the new size. At 1024 x 768 the 4:3 picture fills the screen, so a
// pixel that was in the left bar before shows the picture.
TEST(IntroUnderXResized, FollowsTheScreen) {
  XSession host(1920, 1080);
  ASSERT_TRUE(host.Running());
  XSession session(host, kScreenWidth, kScreenHeight);
  ASSERT_TRUE(session.Running()) << "Xephyr did not start";
  ChildProcess intro({VELKARION_EXECUTABLE}, IntroEnvironment(session.DisplayName(), "/dev/null", "dummy"));
  ASSERT_TRUE(session.WaitForWindow("Velkarion", 10.0)) << intro.Stderr();
  ASSERT_TRUE(WaitFor(10.0, [&] { return session.RootPixel(1100, 4) == kBackground; })) << intro.Stderr();
  ASSERT_EQ(session.RootPixel(10, 10), 0u) << "the left bar";

  ASSERT_EQ(Xdotool(host.DisplayName(), {"search", "--name", "^Xephyr", "windowsize", "%@", "1024", "768"}), 0);
  ASSERT_TRUE(WaitFor(5.0, [&] { return session.ScreenSize() == std::pair(1024, 768); })) << "the screen kept its size";
  EXPECT_TRUE(WaitFor(5.0, [&] {
    const XSession::NamedWindows windows = session.CountWindows("Velkarion", 1024, 768);
    return windows.count == 1 && windows.otherSized == 0;
  })) << "the window kept its size";
  EXPECT_TRUE(WaitFor(5.0, [&] { return session.RootPixel(10, 10) == kBackground; }))
      << "the picture was not laid out anew: " << std::hex << session.RootPixel(10, 10);
  intro.Signal(SIGTERM);
  EXPECT_EQ(intro.WaitForExit(2.0), 0) << intro.Stderr();
}

// The intro's process under `shell`: the shell itself once it has
// exec'd the intro, else the child it started it as.
std::optional<pid_t> IntroUnder(pid_t shell) {
  const auto isIntro = [](pid_t pid) {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error) ==
           std::filesystem::path(VELKARION_EXECUTABLE);
  };
  if (isIntro(shell)) return shell;
  for (pid_t child : ChildrenOf(shell))
    if (isIntro(child)) return child;
  return std::nullopt;
}

// Standard descriptors as a user's shell may leave them. Closed: the next
// file the intro opens would take the number, and the box's line on stderr
// would go into the X connection. A pipe whose reader has gone: writing
// the box's line would raise SIGPIPE. With no sound device the box comes
// up, and a signal still ends the intro with code 0.
struct DescriptorCase {
  const char* name;
  const char* script;  // run by bash, with the intro as $0
};

void PrintTo(const DescriptorCase& c, std::ostream* out) { *out << c.name; }

class IntroUnderXWithOddDescriptors : public ::testing::TestWithParam<DescriptorCase> {};

TEST_P(IntroUnderXWithOddDescriptors, StillShowsItsBoxAndEnds) {
  XSession session(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(session.Running());
  ChildProcess shell({"/bin/bash", "-c", GetParam().script, VELKARION_EXECUTABLE},
                     IntroEnvironment(session.DisplayName(), "/dev/null", "none-such"));
  ASSERT_TRUE(WaitFor(10.0, [&] { return session.CountWindows("Velkarion", kScreenWidth, kScreenHeight).otherSized == 1; }))
      << "the music's box never came up";
  const std::optional<pid_t> intro = IntroUnder(shell.Pid());
  ASSERT_TRUE(intro);
  kill(*intro, SIGTERM);
  const std::optional<int> code = shell.WaitForExit(2.0);
  ASSERT_TRUE(code) << "still running after SIGTERM";
  EXPECT_EQ(*code, 0);
}

INSTANTIATE_TEST_SUITE_P(Descriptors, IntroUnderXWithOddDescriptors,
                         ::testing::Values(DescriptorCase{"StderrClosed", "exec \"$0\" 2>&-"},
                                           DescriptorCase{"StderrAPipeNobodyReads",
                                                          "set -o pipefail; \"$0\" 2>&1 >/dev/null | true"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Too few open files for the font: the failure the program reports ("text
// error", exit code 0) comes with its cause.
TEST(IntroUnderXWithFewFiles, NamesTheCause) {
  if (kSanitizedBuild) GTEST_SKIP() << "a sanitizer's runtime opens files of its own";
  XSession session(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(session.Running());
  ChildProcess intro({"prlimit", "--nofile=5", VELKARION_EXECUTABLE},
                     IntroEnvironment(session.DisplayName(), "/dev/null", "dummy"));
  ASSERT_TRUE(WaitFor(10.0, [&] { return intro.Stderr().find("text error") != std::string::npos; })) << intro.Stderr();
  intro.Signal(SIGTERM);  // its box, where it could come up
  EXPECT_EQ(intro.WaitForExit(2.0), 0);
  EXPECT_NE(intro.Stderr().find("cannot open the font"), std::string::npos) << intro.Stderr();
  EXPECT_NE(intro.Stderr().find("Too many open files"), std::string::npos) << intro.Stderr();
}

// A limit on processes: the rasteriser draws on the main thread alone, and
// what needs a thread of its own for sound goes without. The limit counts
// a user's threads, so the intro runs as a user of its own (as root only).
// Its threads: the main one, the rasteriser's helpers (one a core past the
// first, up to two cores), the sound device's keeper, SDL's audio thread,
// and the mixer.
struct ThreadLimitCase {
  const char* name;
  int threadsBeyondTheRasteriser;
  const char* cause;
};

void PrintTo(const ThreadLimitCase& c, std::ostream* out) { *out << c.name; }

class IntroUnderXWithThreadLimit : public ::testing::TestWithParam<ThreadLimitCase> {};

TEST_P(IntroUnderXWithThreadLimit, RunsWithoutWhatItCannotStart) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to run the intro as a user of its own";
  if (kSanitizedBuild) GTEST_SKIP() << "a sanitizer's runtime makes threads of its own";
  const int helpers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 2) - 1;
  const int limit = GetParam().threadsBeyondTheRasteriser + (GetParam().threadsBeyondTheRasteriser > 1 ? helpers : 0);
  XSession session(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(session.Running());
  const std::string audio = "/tmp/velkarion-threads-" + std::to_string(getpid()) + ".raw";
  ChildProcess intro({"setpriv", "--reuid=48813", "--regid=48813", "--clear-groups", "prlimit",
                      "--nproc=" + std::to_string(limit), VELKARION_EXECUTABLE},
                     IntroEnvironment(session.DisplayName(), audio));
  const std::optional<unsigned long> window = session.WaitForWindow("Velkarion", 10.0);
  ASSERT_TRUE(window) << intro.Stderr();
  EXPECT_TRUE(WaitFor(10.0, [&] { return session.RootPixel(1100, 4) == kBackground; })) << "no picture";
  EXPECT_TRUE(WaitFor(5.0, [&] { return intro.Stderr().find(GetParam().cause) != std::string::npos; }))
      << intro.Stderr();
  ASSERT_TRUE(session.WaitForFocus(*window, 10.0));
  ASSERT_EQ(Xdotool(session.DisplayName(), {"key", "Escape"}), 0);
  EXPECT_EQ(intro.WaitForExit(2.0), 0) << intro.Stderr();
  std::remove(audio.c_str());
}

INSTANTIATE_TEST_SUITE_P(Limits, IntroUnderXWithThreadLimit,
                         ::testing::Values(ThreadLimitCase{"NoThreadAtAll", 1, "no thread to open the sound device in"},
                                           ThreadLimitCase{"NoneForTheMixer", 3, "no thread to mix the music in"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
