// A whole scroller frame from the offline backend after 26.8 seconds at 5
// frames a second (the positions depend on the time, not the frame rate): the lines then stand at y = -8, 8, 24, ... 264, so the
// window shows lines fading out at its top, full lines in its middle and
// lines fading in at its bottom, over the dimmed panel.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "display.h"
#include "scroller_test_fixture.h"

namespace {

constexpr D3DCOLOR kClear = 0xFF10101C;
// Text adds onto the picture; green above this is ink, as neither the
// clear colour (0x10) nor the panel (darker) reaches it.
constexpr int kInk = 0x18;

int Green(std::uint32_t pixel) { return static_cast<int>((pixel >> 8) & 0xFF); }

class ScrollerFrame : public ScrollerTest {
 protected:
  void SetUp() override {
    ScrollerTest::SetUp();
    InitAndStartClock();
    const LONGLONG end = 268 * kCountsPerSecond / 10;
    for (LONGLONG frame = 1; frame * kCountsPerSecond / 5 <= end; ++frame)
      FrameAfter(frame * kCountsPerSecond / 5 - now, kClear);
    AppState.device->Present(nullptr, nullptr, nullptr, nullptr);
    const offline::PresentedFrame presented = offline::LastPresentedFrame();
    ASSERT_NE(presented.pixels, nullptr);
    frame.assign(presented.pixels, presented.pixels + 640 * 480);
  }

  std::uint32_t Pixel(int x, int y) const { return frame[static_cast<std::size_t>(y) * 640 + x]; }

  // The screen rows whose pixel centres the line's quad covers.
  static std::pair<int, int> Rows(const ScrollLine* line) {
    return {static_cast<int>(std::ceil(line->vertices[0].y)), static_cast<int>(std::ceil(line->vertices[2].y))};
  }

  // The brightest green above the background in each of the window's 350
  // columns over the line's rows.
  std::vector<int> ColumnInk(const ScrollLine* line) const {
    std::vector<int> ink(350, 0);
    const auto [top, bottom] = Rows(line);
    for (int y = top; y < bottom; ++y)
      for (int c = 0; c < 350; ++c) ink[c] = std::max(ink[c], Green(Pixel(245 + c, y)));
    return ink;
  }

  std::vector<std::uint32_t> frame;
};

TEST_F(ScrollerFrame, LinesStandWhereTheirTimeBringsThem) {
  const std::vector<ScrollLine*> ring = Ring();
  for (int k = 0; k < 18; ++k) EXPECT_NEAR(ring[k]->y, -8.0f + 16.0f * static_cast<float>(k), 0.01f) << k;
}

// Each fully lit line shows its glyphs where the glyph canvas draws them,
// centred in the window, up to the blur of linear filtering.
TEST_F(ScrollerFrame, ShowsReadableTextCentredInTheWindow) {
  const std::vector<ScrollLine*> ring = Ring();
  int checked = 0;
  for (int k = 2; k <= 14; ++k) {
    const ScrollLine* line = ring[k];
    if (line->text[0] == '\0') continue;
    SCOPED_TRACE(line->text);
    GlyphCanvas canvas;
    SetUpGlyphCanvas(&canvas, 512, 16);
    RasteriseGlyphLine(&canvas, line->text, (350 - line->width) >> 1);
    std::vector<int> expected(350, 0);
    for (int c = 0; c < 350; ++c)
      for (int r = 0; r < 16; ++r) expected[c] = std::max(expected[c], static_cast<int>(GlyphCoverage(&canvas, c, r)));
    ReleaseGlyphCanvas(&canvas);

    const std::vector<int> shown = ColumnInk(line);
    const auto near = [](const std::vector<int>& ink, int c) {
      return std::max({ink[std::max(c - 1, 0)], ink[c], ink[std::min(c + 1, 349)]});
    };
    int left = 350;
    int right = -1;
    for (int c = 0; c < 350; ++c) {
      if (expected[c] >= 128) {
        EXPECT_GE(near(shown, c), 64) << "glyph ink missing at column " << c;
      }
      if (shown[c] >= 128) {
        EXPECT_GE(near(expected, c), 40) << "ink without a glyph at column " << c;
      }
      if (shown[c] > kInk) {
        left = std::min(left, c);
        right = std::max(right, c);
      }
    }
    EXPECT_GE(*std::max_element(shown.begin(), shown.end()), 200);
    EXPECT_NEAR((left + right) / 2.0, 174.5, 4.0);
    ++checked;
  }
  EXPECT_GE(checked, 5);
}

// Lines at the window's top and bottom are dimmed by their fade; the one
// below it is black, and nothing is lit above row 58 or below row 342.
TEST_F(ScrollerFrame, FadesAtTheTopAndBottomOfTheWindow) {
  const std::vector<ScrollLine*> ring = Ring();
  const auto brightest = [&](const ScrollLine* line) {
    const std::vector<int> ink = ColumnInk(line);
    return *std::max_element(ink.begin(), ink.end());
  };
  ASSERT_STRNE(ring[0]->text, "");
  // y = -8: top black, bottom at level 128.
  EXPECT_GT(brightest(ring[0]), kInk);
  EXPECT_LT(brightest(ring[0]), 0x10 + 132);
  // y = 264: below the window, drawn black.
  EXPECT_LE(brightest(ring[17]), 0x10);
  for (int k = 2; k <= 14; ++k) {
    if (ring[k]->text[0] != '\0') {
      EXPECT_GE(brightest(ring[k]), 200) << ring[k]->text;
    }
  }

  for (int y = 0; y < 480; ++y) {
    if (y >= 58 && y < 342) continue;
    for (int x = 0; x < 640; ++x) ASSERT_LE(Green(Pixel(x, y)), 0x10) << x << ", " << y;
  }
}

// Outside the panel the clear colour stays; inside it, between lines of
// text, the clear colour is dimmed to 95/255.
TEST_F(ScrollerFrame, TextStandsOverTheDimmedPanel) {
  EXPECT_EQ(Pixel(100, 240) & 0xFFFFFF, kClear & 0xFFFFFF);
  EXPECT_EQ(Pixel(620, 400) & 0xFFFFFF, kClear & 0xFFFFFF);
  // Left of the text quad, where the first column of tiles always lies.
  const std::uint32_t panel = Pixel(240, 200) & 0xFFFFFF;
  EXPECT_NEAR(static_cast<double>(panel & 0xFF), 0x1C * 95 / 255.0, 1.0);
  EXPECT_NEAR(static_cast<double>(Green(panel)), 0x10 * 95 / 255.0, 1.0);
}

}  // namespace
