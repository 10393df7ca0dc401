// Twelve hours of the intro on the virtual clock, one frame a second, then
// two minutes at 60 frames a second: memory stays flat, every vertex stays
// finite, and the credits and the scroll text go on cycling at the pace
// they started at. Frames go undrawn but for a few, which keeps it quick;
// the effects' own work runs on every frame. The music is left out: its
// memory is bounded by the capture tests, and mixing twelve hours of it
// would take minutes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>

#include <d3d8_offline.h>
#include <win32_offline.h>

#include "app_state.h"
#include "frame_clock.h"
#include "galaxy_effect.h"
#include "intro.h"
#include "logo_effect.h"
#include "offline_intro.h"
#include "sanitized_build.h"
#include "scroller_effect.h"
#include "vertex_layouts.h"

namespace {

constexpr int kHour = 3600;
constexpr int kBackdropTiles = 240;

// The most memory this process has held resident at once, in kilobytes.
long PeakResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    long value = 0;
    if (key == "VmHWM:" && status >> value) return value;
  }
  return -1;
}

bool Finite(std::initializer_list<float> values) {
  for (float value : values)
    if (!std::isfinite(value)) return false;
  return true;
}
bool Finite(const ColouredTexturedVertex& v) { return Finite({v.x, v.y, v.z, v.rhw, v.u, v.v}); }
bool Finite(const TexturedVertex& v) { return Finite({v.x, v.y, v.z, v.rhw, v.u, v.v}); }
bool Finite(const ColouredVertex& v) { return Finite({v.x, v.y, v.z, v.rhw}); }

// How many of the first `count` vertices of `buffer` are not finite.
template <class Vertex>
int NonFinite(IDirect3DVertexBuffer8* buffer, int count) {
  BYTE* data = nullptr;
  if (buffer->Lock(0, 0, &data, 0) != D3D_OK) return count;
  const Vertex* vertices = reinterpret_cast<const Vertex*>(data);
  int bad = 0;
  for (int i = 0; i < count; ++i) bad += Finite(vertices[i]) ? 0 : 1;
  buffer->Unlock();
  return bad;
}

// What changed over a span of frames.
struct Cycling {
  int creditChanges = 0;
  int topLineChanges = 0;
};

class LongRunTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(StartOfflineIntro(WithMusic::No), nullptr); }
  void TearDown() override { StopOfflineIntro(); }

  Cycling Run(int frames) {
    Cycling cycling;
    for (int i = 0; i < frames; ++i) {
      const std::int32_t credit = AppState.logo->creditIndex;
      const ScrollLine* top = AppState.scroller->topLine;
      FrameClock::Tick();
      ComposeFrame();
      cycling.creditChanges += AppState.logo->creditIndex != credit ? 1 : 0;
      cycling.topLineChanges += AppState.scroller->topLine != top ? 1 : 0;
    }
    return cycling;
  }

  static int NonFiniteVertices() {
    const GalaxyEffect& galaxy = *AppState.galaxy;
    const LogoEffect& logo = *AppState.logo;
    const ScrollerEffect& scroller = *AppState.scroller;
    int bad = NonFinite<ColouredTexturedVertex>(galaxy.vertexBuffer, 2 * 1536) +
              NonFinite<TexturedVertex>(logo.logoQuads, 8) + NonFinite<ColouredVertex>(logo.band, 4) +
              NonFinite<ColouredTexturedVertex>(logo.creditQuad, 4);
    const ScrollLine* line = scroller.firstLine;
    for (int i = 0; i < scroller.lineCount; ++i, line = line->next)
      for (const ColouredTexturedVertex& vertex : line->vertices) bad += Finite(vertex) ? 0 : 1;
    for (int i = 0; i < kBackdropTiles; ++i)
      for (const ColouredVertex& vertex : scroller.tiles[i].vertices) bad += Finite(vertex) ? 0 : 1;
    for (int i = 0; i < galaxy.starCount; ++i) {
      const GalaxyStar& star = galaxy.stars[i];
      bad += Finite({star.x, star.y, star.z, star.spriteAngle}) ? 0 : 1;
    }
    return bad;
  }
};

TEST_F(LongRunTest, TwelveHoursThenSixtyFramesASecondStayFiniteFlatAndCycling) {
  // One frame an hour is drawn, so the rasteriser sees the late vertices too.
  offline::DrawOnlyFrames([](std::uint64_t frame) { return frame % kHour == 0; });
  offline::SetFrameRate(1);
  const Cycling firstHour = Run(kHour);
  EXPECT_EQ(NonFiniteVertices(), 0) << "after the first hour";
  // The first hour has taken all the memory the run needs.
  const long peakAfterFirstHour = PeakResidentKilobytes();
  ASSERT_GT(peakAfterFirstHour, 0);
  // At 6 s a credit and 10 pixels a second of scrolling.
  EXPECT_NEAR(firstHour.creditChanges, kHour / 6, 1);
  EXPECT_GT(firstHour.topLineChanges, 100);

  Cycling lastHour;
  for (int hour = 2; hour <= 12; ++hour) {
    lastHour = Run(kHour);
    EXPECT_EQ(NonFiniteVertices(), 0) << "after hour " << hour;
  }
  EXPECT_EQ(lastHour.creditChanges, firstHour.creditChanges) << "the twelfth hour";
  // Lines differ in height, so an hour takes a few more or fewer of them.
  EXPECT_NEAR(lastHour.topLineChanges, firstHour.topLineChanges, firstHour.topLineChanges / 50) << "the twelfth hour";

  // Two minutes at 60 frames a second, one frame a second drawn.
  offline::DrawOnlyFrames([](std::uint64_t frame) { return frame % 60 == 0; });
  offline::SetFrameRate(60);
  const Cycling stretch = Run(2 * 60 * 60);
  EXPECT_EQ(NonFiniteVertices(), 0) << "after the stretch at 60 fps";
  EXPECT_NEAR(stretch.creditChanges, 120 / 6, 1);
  EXPECT_NEAR(stretch.topLineChanges, firstHour.topLineChanges / 30, 2);

  // A leak of 80 bytes a frame would show as 4 MB over the 50,400 frames.
  if (kSanitizedBuild) return;  // its allocator keeps freed memory
  EXPECT_LT(PeakResidentKilobytes() - peakAfterFirstHour, 4 * 1024)
      << "peak " << peakAfterFirstHour << " kB after the first hour, " << PeakResidentKilobytes() << " kB at the end";
}

}  // namespace
