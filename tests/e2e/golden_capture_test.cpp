// A capture program held to the golden files: a frame, drawn with and
// without fonts on the machine, and the song's first 20 seconds. The
// program is this build's velkarion-capture unless the run names another,
// as the release's checks do for the programs they ship:
//   VELKARION_CAPTURE_UNDER_TEST   the capture to run
//   VELKARION_CAPTURE_EMULATOR     what runs it, where this machine cannot
//                                  (qemu-aarch64 for the ARM64 program)
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"
#include "fnv1a64.h"
#include "png_image.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> CaptureCommand() {
  std::vector<std::string> command;
  if (const char* emulator = std::getenv("VELKARION_CAPTURE_EMULATOR"); emulator && *emulator)
    command.push_back(emulator);
  const char* named = std::getenv("VELKARION_CAPTURE_UNDER_TEST");
  command.push_back(named && *named ? named : VELKARION_CAPTURE_EXECUTABLE);
  return command;
}

std::vector<std::uint8_t> GoldenFrame() {
  return ReadPng((fs::path(VELKARION_GOLDEN_DIR) / "frame-000510.png").string(), 640, 480, PngFormat::kRgb);
}

class GoldenCapture : public ::testing::Test {
 protected:
  // Runs the capture with these arguments (before them, a wrapper's);
  // fails the test unless it ends with code 0.
  void Capture(std::vector<std::string> wrapper, const std::vector<std::string>& arguments,
               std::vector<std::string> environment = {}) {
    const std::vector<std::string> capture = CaptureCommand();
    wrapper.insert(wrapper.end(), capture.begin(), capture.end());
    wrapper.insert(wrapper.end(), arguments.begin(), arguments.end());
    environment.insert(environment.end(), {"PATH=/usr/bin:/bin", "HOME=/tmp"});
    ChildProcess process(wrapper, environment);
    ASSERT_EQ(process.WaitForExit(300.0), 0) << process.Stderr();
  }

  ScratchFolder work{"velkarion-golden-capture"};
};

TEST_F(GoldenCapture, DrawsTheGoldenFrameFromALateStart) {
  ASSERT_NO_FATAL_FAILURE(Capture({}, {"--frames", (work / "frames").string(), "--from", "8.5", "--seconds", "0.01"}));
  EXPECT_TRUE(ReadPng((work / "frames" / "frame-000510.png").string(), 640, 480, PngFormat::kRgb) == GoldenFrame())
      << "see golden_frames_tests for where they differ";
}

// A machine without a Tahoma-metric face: fontconfig sees only the fonts of
// the test's own configuration, and Wine's fonts folder, which the program
// looks in by path, is covered by an empty tmpfs in a mount namespace of
// the capture's own (an unprivileged user namespace, unshare -rm), so the
// machine's folder stays as it is. The face embedded in the program draws
// the text: the golden frame, to the bit, with no fonts at all and with
// fonts of another family only, which fontconfig would offer for Tahoma.
TEST_F(GoldenCapture, WithoutATahomaFaceOnTheMachineTheEmbeddedOneDrawsTheGoldenFrame) {
  ASSERT_EQ(RunCommand({"unshare", "-rm", "true"}, {"PATH=/usr/bin:/bin"}), 0)
      << "this test needs unprivileged user namespaces (unshare -rm)";
  struct Case {
    const char* name;
    const char* fonts;
  };
  for (const Case& c : {Case{"no-fonts", ""}, Case{"dejavu-only", "<dir>/usr/share/fonts/truetype/dejavu</dir>"}}) {
    SCOPED_TRACE(c.name);
    const fs::path folder = work / c.name;
    fs::create_directories(folder);
    const fs::path configuration = folder / "fonts.conf";
    std::ofstream(configuration) << "<fontconfig>" << c.fonts << "<cachedir>" << (folder / "cache").string()
                                 << "</cachedir></fontconfig>\n";
    ASSERT_NO_FATAL_FAILURE(
        Capture({"unshare", "-rm", "sh", "-c", "mount -t tmpfs none /usr/share/wine/fonts && exec \"$0\" \"$@\""},
                {"--frames", (folder / "frames").string(), "--from", "8.5", "--seconds", "0.01"},
                {"FONTCONFIG_FILE=" + configuration.string()}));
    EXPECT_TRUE(ReadPng((folder / "frames" / "frame-000510.png").string(), 640, 480, PngFormat::kRgb) ==
                GoldenFrame());
  }
}

TEST_F(GoldenCapture, PlaysTheSongsFirstTwentySecondsToTheirGoldenHash) {
  const fs::path wav = work / "song.wav";
  ASSERT_NO_FATAL_FAILURE(Capture({}, {"--wav", wav.string(), "--seconds", "20"}));
  std::ifstream in(wav, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a64(bytes)));
  std::string golden;
  std::ifstream(fs::path(VELKARION_GOLDEN_DIR) / "song-20s.fnv1a64") >> golden;
  EXPECT_EQ(hash, golden) << "the song changed; if that was meant, see tests/golden/README.md";
}

}  // namespace
