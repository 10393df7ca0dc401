// The page build held to this one: its WebAssembly under Node draws the
// native capture's frames and plays its soundtrack, byte for byte, and the
// page runs in a real browser. The page build's files come from the run
// (the web test preset, scripts/test-web.sh):
//   VELKARION_PAGE_CAPTURE   its velkarion-web-capture.js
//   VELKARION_PAGE           its velkarion.html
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
#include "png_image.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadBytes(const fs::path& path, std::size_t from = 0) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(from));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t BytesThatDiffer(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  std::size_t differ = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) differ += a[i] != b[i];
  return differ;
}

class PageBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* capture = std::getenv("VELKARION_PAGE_CAPTURE");
    const char* page = std::getenv("VELKARION_PAGE");
    if (!capture || !*capture || !page || !*page)
      GTEST_SKIP() << "no page build named: run these with ctest --preset web (scripts/test-web.sh)";
    pageCapture = capture;
    pagePath = page;
  }
  // What the page drew is kept for a look when a test fails.
  void TearDown() override {
    if (!HasFailure()) return;
    work.Keep();
    std::fprintf(stderr, "the page's frames and screenshots are kept in %s\n", work.Path().c_str());
  }

  // Runs a command to its end; fails the test unless it ends with code 0.
  void Run(const std::vector<std::string>& argv, double seconds) {
    ChildProcess process(argv, {"PATH=/usr/bin:/bin", "HOME=" + work.Path().string()});
    ASSERT_EQ(process.WaitForExit(seconds), 0) << argv[0] << " " << argv[1] << "\n" << process.Stderr();
  }

  std::string pageCapture;
  std::string pagePath;
  ScratchFolder work{"velkarion-page-build"};
};

// Frames at 60 per second: the first; the scroll's first lines rising; its
// whole text in the window; deep in the scroll, with a credit line in the
// band. The soundtrack's first ten seconds.
TEST_F(PageBuild, DrawsTheNativeCapturesFramesAndPlaysItsSoundtrack) {
  const std::vector<int> frames = {0, 200, 1500, 7000};
  const std::string seconds = "10";
  std::vector<std::string> node = {"node", pageCapture, (work / "page").string(), seconds};
  for (int frame : frames) node.push_back(std::to_string(frame));
  fs::create_directories(work / "page");
  fs::create_directories(work / "native");
  ASSERT_NO_FATAL_FAILURE(Run(node, 600.0));

  for (int frame : frames) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d", frame);
    SCOPED_TRACE(name);
    char from[32];
    std::snprintf(from, sizeof from, "%.9f", frame / 60.0);
    const fs::path folder = work / "native" / name;
    ASSERT_NO_FATAL_FAILURE(Run({VELKARION_CAPTURE_EXECUTABLE, "--frames", folder.string(), "--from", from,
                                 "--seconds", "0.016"},
                                120.0));
    std::vector<std::uint8_t> native =
        ReadPng((folder / (std::string(name) + ".png")).string(), 640, 480, PngFormat::kRgb);
    for (std::size_t i = 0; i + 2 < native.size(); i += 3) std::swap(native[i], native[i + 2]);  // to BGR
    EXPECT_EQ(BytesThatDiffer(native, ReadBytes(work / "page" / (std::string(name) + ".bgr"))), 0u);
  }

  const fs::path wav = work / "native" / "music.wav";
  ASSERT_NO_FATAL_FAILURE(Run({VELKARION_CAPTURE_EXECUTABLE, "--wav", wav.string(), "--seconds", seconds}, 120.0));
  // The WAV's samples follow its 44-byte header.
  EXPECT_EQ(BytesThatDiffer(ReadBytes(wav, 44), ReadBytes(work / "page" / "music.s16")), 0u);
}

TEST_F(PageBuild, RunsInABrowserAsAUserSeesIt) {
  ASSERT_NO_FATAL_FAILURE(Run({"node", VELKARION_BROWSER_TEST, pagePath, (work / "browser").string(),
                               VELKARION_VERSION},
                              600.0));
}

}  // namespace
