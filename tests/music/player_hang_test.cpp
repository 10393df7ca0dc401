// A module that libxmp would mix forever, given to the kit the way the
// intro gives its song, from start-up to Shutdown: on either output the
// run ends, with no mix or shutdown left waiting. Each run is a child
// process, so that a hang fails the test instead of stalling it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <module_player.h>
#include <platform/backend.h>
#include <player_offline.h>
#include <xmp.h>

#include "music.h"
#include "tiny_modules.h"

namespace {

// What the run does takes well under a second.
constexpr double kHangSeconds = 20;

ModuleBytes module;
void* OpenModule(const char*) { return new MemoryFile{static_cast<std::int32_t>(module.size()), 0, module.data()}; }
void CloseModule(void* handle) { delete static_cast<MemoryFile*>(handle); }

// Start-up, a second of music, Shutdown. The exit code says how far it got.
[[noreturn]] void PlayForASecondAndShutDown(platform::Backend backend) {
  platform::SelectBackend(backend);
  PlayerInstallFileCallbacks(OpenModule, CloseModule, MemoryFileRead, MemoryFileSeek, MemoryFileTell);
  if (!PlayerInitOutput(44100, 0)) _exit(2);
  PlayerSong* song = PlayerLoadSong(nullptr, nullptr);
  if (song) PlayerPlaySong(song);
  if (backend == platform::Backend::Offline)
    offline::RenderMusicSeconds(1);
  else
    std::this_thread::sleep_for(std::chrono::seconds(1));
  if (song) PlayerFreeSong(song);
  PlayerCloseOutput();
  _exit(0);
}

// The exit code of a child running `run`, 128 + the signal that ended it,
// or nothing when it had not ended after `seconds` (it is killed then).
template <class Run>
std::optional<int> RunInChild(Run run, double seconds) {
  const pid_t child = fork();
  if (child == 0) run();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Checked without running into the endless mix: libxmp loads the module,
// and the ticks it renders of it are empty.
bool LibxmpRendersOnlyEmptyTicks(const ModuleBytes& bytes) {
  xmp_context context = xmp_create_context();
  bool empty = xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())) == 0 &&
               xmp_start_player(context, 44100, 0) == 0;
  for (int tick = 0; empty && tick < 100; ++tick) {
    xmp_frame_info info;
    empty = xmp_play_frame(context) == 0;
    xmp_get_frame_info(context, &info);
    empty = empty && info.buffer_size == 0;
  }
  xmp_free_context(context);
  return empty;
}

TEST(PlayerHang, NeitherOutputHangsOnAModuleLibxmpMixesForever) {
  module = DigiBoosterMixedForever();
  // In a child as well: on ARM64 libxmp reads past the module's missing
  // channels and crashes instead.
  const std::optional<int> libxmp = RunInChild([] { _exit(LibxmpRendersOnlyEmptyTicks(module) ? 0 : 1); }, kHangSeconds);
  ASSERT_TRUE(libxmp == 0 || libxmp == 128 + SIGSEGV) << "libxmp mixes it after all";
  const std::string diskFile = ::testing::TempDir() + "velkarion_player_hang.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", diskFile.c_str(), 1);
  const struct {
    const char* name;
    platform::Backend backend;
  } outputs[] = {{"offline", platform::Backend::Offline}, {"live", platform::Backend::Live}};
  for (const auto& output : outputs) {
    SCOPED_TRACE(output.name);
    const std::optional<int> exitCode = RunInChild([&] { PlayForASecondAndShutDown(output.backend); }, kHangSeconds);
    ASSERT_TRUE(exitCode.has_value()) << "still running after " << kHangSeconds << " s";
    EXPECT_EQ(*exitCode, 0);
  }
  std::remove(diskFile.c_str());
}

}  // namespace
