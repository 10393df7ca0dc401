// The backdrop: where the tiles rest, how they wobble, and the panel they
// darken together, each pixel once.
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "scroller_test_fixture.h"

namespace {

using Corners = std::array<ColouredVertex, 4>;

std::vector<Corners> AllCorners(const ScrollerEffect& scroller) {
  std::vector<Corners> corners;
  for (int n = 0; n < 240; ++n) {
    const BackdropTile& tile = scroller.tiles[n];
    corners.push_back({tile.vertices[0], tile.vertices[1], tile.vertices[2], tile.vertices[3]});
  }
  return corners;
}

TEST_F(ScrollerTest, TilesRestOnAGridOverTheTextWindow) {
  InitAndStartClock();
  const BackdropTile* tiles = Scroller().tiles;
  const struct {
    int tile;
    float x;
    float y;
  } corners[] = {{0, 245.0f, 60.0f}, {19, 595.0f, 60.0f}, {220, 245.0f, 328.0f}, {239, 595.0f, 328.0f}};
  for (const auto& c : corners) {
    EXPECT_EQ(tiles[c.tile].baseX, c.x) << c.tile;
    EXPECT_EQ(tiles[c.tile].baseY, c.y) << c.tile;
  }
  for (int n = 0; n < 240; ++n) {
    for (const ColouredVertex& vertex : tiles[n].vertices) {
      EXPECT_EQ(vertex.z, 0.5f);
      EXPECT_EQ(vertex.rhw, 1.0f);
      EXPECT_EQ(vertex.colour, 0xA0000000u);
    }
  }
}

// Every frame each tile's centre stays within 10 pixels of its resting
// place and its size within 1.1 to 1.3 times 32 x 42 pixels.
TEST_F(ScrollerTest, TilesWobbleAboutTheirRestingPlaces) {
  InitAndStartClock();
  for (int frame = 0; frame < 50; ++frame) {
    FrameAfter(2731);  // about 1/24 s
    for (int n = 0; n < 240; ++n) {
      const BackdropTile& tile = Scroller().tiles[n];
      const ColouredVertex* v = tile.vertices;
      ASSERT_EQ(v[0].x, v[2].x);
      ASSERT_EQ(v[1].x, v[3].x);
      ASSERT_EQ(v[0].y, v[1].y);
      ASSERT_EQ(v[2].y, v[3].y);
      const float width = v[1].x - v[0].x;
      const float height = v[2].y - v[0].y;
      ASSERT_GE(width, 35.19f);
      ASSERT_LE(width, 41.61f);
      ASSERT_GE(height, 46.19f);
      ASSERT_LE(height, 54.61f);
      ASSERT_NEAR((v[0].x + v[1].x) / 2.0f, tile.baseX, 10.01f);
      ASSERT_NEAR((v[0].y + v[2].y) / 2.0f, tile.baseY, 10.01f);
    }
  }
}

TEST_F(ScrollerTest, TimeStepOfZeroReproducesThePreviousCorners) {
  InitAndStartClock();
  FrameAfter(1092);
  const std::vector<Corners> before = AllCorners(Scroller());
  std::vector<float> phases;
  for (int n = 0; n < 240; ++n) phases.push_back(Scroller().tiles[n].phase);

  FrameAfter(0);
  const std::vector<Corners> after = AllCorners(Scroller());
  for (int n = 0; n < 240; ++n) {
    EXPECT_EQ(Scroller().tiles[n].phase, phases[n]) << n;
    for (int corner = 0; corner < 4; ++corner) {
      EXPECT_EQ(after[n][corner].x, before[n][corner].x) << n;
      EXPECT_EQ(after[n][corner].y, before[n][corner].y) << n;
    }
  }

  // A step advances each phase by step x speed.
  const float step = 1092.0f / 65536.0f;
  FrameAfter(1092);
  for (int n = 0; n < 240; ++n) EXPECT_EQ(Scroller().tiles[n].phase, (step * Scroller().tiles[n].speed) + phases[n]);
}

// A phase of -1 gives negative products, and each reads the table through
// the low 11 bits of its two's complement, so the waves are those of the
// negative angles, as trigonometry has them. The products, rounded by hand:
// x waves -1.99 -> -2 and -2.01 -> -2, y waves 2.3 -> 2 and -1.97 -> -2,
// size waves 1.17 -> 1 and -1. The centre moves 0.06 pixels right; read
// as step 0 instead, or as the magnitudes, it would not move or move left.
TEST_F(ScrollerTest, NegativePhaseIndexesTheTableThroughItsLowBits) {
  InitAndStartClock();
  BackdropTile& tile = Scroller().tiles[0];
  tile.phase = -1.0f;
  FrameAfter(0);
  const double step = 2.0 * std::numbers::pi / 2048.0;
  const auto cosine = [step](int steps) { return std::cos(steps * step); };
  const auto minusSine = [step](int steps) { return -std::sin(steps * step); };
  const double dx = minusSine(-2) * cosine(-2) * 10.0;
  const double dy = cosine(2) * cosine(-2) * 10.0;
  const double size = minusSine(1) * minusSine(-1) * 0.1 + 1.2;
  // Tile 0 rests at (245, 60); at size 1 a tile is 32 by 42 pixels.
  EXPECT_NEAR(tile.vertices[0].x, 245.0 + dx - 16.0 * size, 1e-3);
  EXPECT_NEAR(tile.vertices[0].y, 60.0 + dy - 21.0 * size, 1e-3);
  EXPECT_NEAR(tile.vertices[3].x, 245.0 + dx + 16.0 * size, 1e-3);
  EXPECT_NEAR(tile.vertices[3].y, 60.0 + dy + 21.0 * size, 1e-3);
}

// The first frame, before any line is lit (they all stand below the
// window, drawn black), shows the backdrop alone over the clear colour.
// Pixels well inside one tile or several are darkened alike; pixels well
// outside every tile keep the clear colour. Pixels within a pixel of a
// tile's edge are left out, as the fill rule decides them.
TEST_F(ScrollerTest, PanelDarkensEachPixelOnce) {
  InitAndStartClock();
  constexpr D3DCOLOR kBackground = 0xFF8040C0;
  FrameAfter(0, kBackground);
  const std::vector<std::uint32_t> frame = offline::ReadBackBuffer(AppState.device);
  const std::vector<Corners> corners = AllCorners(Scroller());

  std::int64_t single = 0;
  std::int64_t overlapped = 0;
  std::int64_t outside = 0;
  std::uint32_t darkened = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      int inside = 0;
      bool edge = false;
      for (const Corners& c : corners) {
        const float fx = static_cast<float>(x);
        const float fy = static_cast<float>(y);
        const bool within = fx > c[0].x + 1 && fx < c[3].x - 1 && fy > c[0].y + 1 && fy < c[3].y - 1;
        const bool beyond = fx < c[0].x - 1 || fx > c[3].x + 1 || fy < c[0].y - 1 || fy > c[3].y + 1;
        inside += within ? 1 : 0;
        edge = edge || (!within && !beyond);
      }
      if (edge) continue;
      const std::uint32_t pixel = frame[static_cast<std::size_t>(y) * 640 + x] & 0xFFFFFF;
      if (inside == 0) {
        ASSERT_EQ(pixel, kBackground & 0xFFFFFF) << x << ", " << y;
        ++outside;
        continue;
      }
      if (darkened == 0) darkened = pixel;
      ASSERT_EQ(pixel, darkened) << x << ", " << y << " under " << inside << " tiles";
      (inside == 1 ? single : overlapped) += 1;
    }
  }
  EXPECT_GT(single, 0);
  EXPECT_GT(overlapped, 10000);
  EXPECT_GT(outside, 100000);
  // Alpha 160 of black keeps 95/255 of each channel.
  EXPECT_NEAR(static_cast<double>((darkened >> 16) & 0xFF), 0x80 * 95 / 255.0, 1.0);
  EXPECT_NEAR(static_cast<double>((darkened >> 8) & 0xFF), 0x40 * 95 / 255.0, 1.0);
  EXPECT_NEAR(static_cast<double>(darkened & 0xFF), 0xC0 * 95 / 255.0, 1.0);
}

}  // namespace
