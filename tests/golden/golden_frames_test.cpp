// The real intro against its golden frames (frame-NNNNNN.png here, made by
// velkarion-capture on the reference rasteriser; README.md says how): the
// reference path and the fast one on every instruction set this processor
// has, each on one and on two raster threads, draw them again byte for
// byte. The frames between them go undrawn (offline::DrawOnlyFrames); one
// run draws every frame up to 8.5 s, so the frames it shares with the
// others show that leaving frames undrawn changes no picture. The entry routine never returns: each run is
// a death test whose exit handler reports what it found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <d3d8_offline.h>
#include <platform/backend.h>
#include <win32_offline.h>

#include "intro.h"
#include "png_image.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kWidth = 640;
constexpr unsigned kHeight = 480;
constexpr int kFramesPerSecond = 60;
constexpr std::uint64_t kEveryGolden = std::numeric_limits<std::uint64_t>::max();

struct GoldenFrame {
  std::uint64_t number;
  std::vector<std::uint8_t> rgb;  // 640 x 480, rows top first
  bool seen = false;
};

// frame-NNNNNN.png in the golden directory, by number.
std::vector<GoldenFrame> ReadGoldenFrames(std::uint64_t lastFrame) {
  std::vector<GoldenFrame> frames;
  for (const fs::directory_entry& entry : fs::directory_iterator(VELKARION_GOLDEN_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name.size() != 16 || !name.starts_with("frame-") || !name.ends_with(".png")) continue;
    const std::uint64_t number = std::stoull(name.substr(6, 6));
    if (number > lastFrame) continue;
    frames.push_back({number, ReadPng(entry.path().string(), kWidth, kHeight, PngFormat::kRgb)});
  }
  std::sort(frames.begin(), frames.end(),
            [](const GoldenFrame& a, const GoldenFrame& b) { return a.number < b.number; });
  return frames;
}

std::vector<std::uint8_t> ToRgb(const std::uint32_t* pixels) {
  std::vector<std::uint8_t> rgb(kWidth * kHeight * 3);
  for (std::size_t i = 0; i < kWidth * kHeight; ++i) {
    rgb[3 * i] = static_cast<std::uint8_t>(pixels[i] >> 16);
    rgb[3 * i + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
    rgb[3 * i + 2] = static_cast<std::uint8_t>(pixels[i]);
  }
  return rgb;
}

std::string Colour(const std::vector<std::uint8_t>& rgb, std::size_t pixel) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", rgb[3 * pixel], rgb[3 * pixel + 1], rgb[3 * pixel + 2]);
  return text;
}

// A pixel where a build may differ from the goldens for a reason outside the
// program, with the one colour it may have instead.
struct KnownDeviation {
  std::uint64_t frame;
  unsigned x;
  unsigned y;
  std::uint32_t drawn;  // 0xRRGGBB
};

// FreeType's antialiasing divides by multiplying with a reciprocal as wide
// as `long` (FT_UDIV, src/smooth/ftgrays.c). Where `long` has 32 bits, one
// texel of the credits' "G" comes out 89 where 64-bit builds have 90, which
// shows at one pixel of the last golden frame. Everything else, the
// program's own arithmetic included, comes out the same to the bit.
constexpr KnownDeviation kThirtyTwoBitFreeType[] = {{3660, 560, 436, 0x0B0B0E}};

// Takes each known deviation of this build in `drawn` for the golden colour.
void AcceptKnownDeviations(std::uint64_t frame, std::vector<std::uint8_t>& drawn, const std::vector<std::uint8_t>& golden) {
  if constexpr (sizeof(long) == 4) {
    for (const KnownDeviation& deviation : kThirtyTwoBitFreeType) {
      const std::size_t at = 3 * (std::size_t{deviation.y} * kWidth + deviation.x);
      const std::uint8_t colour[3] = {static_cast<std::uint8_t>(deviation.drawn >> 16),
                                      static_cast<std::uint8_t>(deviation.drawn >> 8),
                                      static_cast<std::uint8_t>(deviation.drawn)};
      if (deviation.frame == frame && std::equal(colour, colour + 3, &drawn[at]))
        std::copy(&golden[at], &golden[at + 3], &drawn[at]);
    }
  }
}

// How to run the intro, and which golden frames to hold it to.
struct GoldenRun {
  std::string name;
  offline::Rasteriser rasteriser;
  std::string simdTarget;  // the fast rasteriser's instruction set; empty: the best
  int threads;
  bool drawEveryFrame;
  std::uint64_t lastFrame;  // the last golden frame checked
};

// The death test's child: the exit handler is a plain function, so what it
// reports on lives here.
struct Check {
  std::string runName;
  std::vector<GoldenFrame> goldens;
  std::string report;
  bool failed = false;
};
Check check;

void CompareFrame(const std::uint32_t* pixels, std::uint64_t presented) {
  const std::uint64_t number = presented - 1;
  for (GoldenFrame& golden : check.goldens) {
    if (golden.number != number) continue;
    golden.seen = true;
    std::vector<std::uint8_t> drawn = ToRgb(pixels);
    AcceptKnownDeviations(number, drawn, golden.rgb);
    if (drawn == golden.rgb) return;
    std::size_t first = 0;
    std::size_t differing = 0;
    for (std::size_t p = 0; p < kWidth * kHeight; ++p) {
      const bool same = std::equal(&drawn[3 * p], &drawn[3 * p + 3], &golden.rgb[3 * p]);
      if (!same && differing++ == 0) first = p;
    }
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(number));
    const fs::path directory = fs::path("/tmp/velkarion-golden") / check.runName;
    fs::create_directories(directory);
    WritePng((directory / name).string(), kWidth, kHeight, PngFormat::kRgb, drawn, PngCompression::kFast);
    std::ostringstream line;
    line << "frame " << number << " (" << static_cast<double>(number) / kFramesPerSecond << " s): " << differing
         << " pixels differ, the first at (" << first % kWidth << ", " << first / kWidth << "): drawn "
         << Colour(drawn, first) << ", golden " << Colour(golden.rgb, first) << "; the drawn frame is "
         << (directory / name).string() << "\n";
    check.report += line.str();
    check.failed = true;
  }
}

void Report(UINT) {
  for (const GoldenFrame& golden : check.goldens) {
    if (golden.seen) continue;
    check.report += "frame " + std::to_string(golden.number) + " was never presented\n";
    check.failed = true;
  }
  std::fputs(check.report.c_str(), stderr);
  if (check.failed) std::_Exit(1);
  std::fprintf(stderr, "%zu golden frames equal\n", check.goldens.size());
}

[[noreturn]] void DrawIntro(const GoldenRun& run) {
  platform::SelectBackend(platform::Backend::Offline);
  offline::UseRasteriser(run.rasteriser);
  offline::UseSimdTarget(run.simdTarget);
  offline::SetRasterThreads(run.threads);
  offline::SetFrameRate(kFramesPerSecond);
  if (!run.drawEveryFrame) {
    offline::DrawOnlyFrames([](std::uint64_t frame) {
      return std::any_of(check.goldens.begin(), check.goldens.end(),
                         [frame](const GoldenFrame& golden) { return golden.number == frame; });
    });
  }
  offline::ScriptMessage(static_cast<int>(check.goldens.back().number) + 1, WM_CLOSE);
  offline::SetFrameCallback(CompareFrame);
  offline::SetExitHandler(Report);
  EntryRoutine();
}

// Names the run in test listings instead of dumping its bytes.
void PrintTo(const GoldenRun& run, std::ostream* out) { *out << run.name; }

class GoldenFramesDeathTest : public ::testing::TestWithParam<GoldenRun> {};

TEST_P(GoldenFramesDeathTest, AreDrawnAgainByteForByte) {
  const GoldenRun& run = GetParam();
  check.runName = run.name;
  ASSERT_NO_THROW(check.goldens = ReadGoldenFrames(run.lastFrame));
  ASSERT_FALSE(check.goldens.empty()) << "no golden frames in " << VELKARION_GOLDEN_DIR;
  EXPECT_EXIT(DrawIntro(run), ::testing::ExitedWithCode(0), "golden frames equal");
}

// The reference, and the fast rasteriser on every instruction set it was
// built for that this processor has, each on one and on two threads.
std::vector<GoldenRun> EveryRun() {
  using offline::Rasteriser;
  std::vector<GoldenRun> runs;
  for (const int threads : {1, 2}) {
    const std::string suffix = threads == 1 ? "_1Thread" : "_2Threads";
    runs.push_back({"Reference" + suffix, Rasteriser::Reference, "", threads, false, kEveryGolden});
    for (const std::string& target : offline::SimdTargets())
      runs.push_back({target + suffix, Rasteriser::Fast, target, threads, false, kEveryGolden});
  }
  // Every frame drawn costs time, so only up to 8.5 s.
  runs.push_back({"Fast_2Threads_EveryFrameTo8_5s", Rasteriser::Fast, "", 2, true, 510});
  return runs;
}

INSTANTIATE_TEST_SUITE_P(Runs, GoldenFramesDeathTest, ::testing::ValuesIn(EveryRun()),
                         [](const ::testing::TestParamInfo<GoldenRun>& info) { return info.param.name; });

}  // namespace
