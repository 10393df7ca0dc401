// The glyph canvas: one character at a time, each advancing by its measured
// width plus one pixel, read back as coverage.
#include <gtest/gtest.h>

#include <gdi_offline.h>

#include <vector>

#include "display.h"

namespace {

class GlyphCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUpGlyphCanvas(&canvas, 256, 16); }
  void TearDown() override { ReleaseGlyphCanvas(&canvas); }

  // The first column at or after `from` with any coverage in the 32 rows.
  int FirstInkColumn(int from) const {
    for (int c = from; c < canvas.width; ++c)
      for (int r = 0; r < 32; ++r)
        if (GlyphCoverage(&canvas, c, r)) return c;
    return -1;
  }

  int MeasuredWidth(char character) {
    SIZE extent = {};
    GetTextExtentPoint32A(canvas.dc, &character, 1, &extent);
    return extent.cx;
  }

  std::vector<BYTE> Coverage() const {
    std::vector<BYTE> coverage;
    for (int r = 0; r < 32; ++r)
      for (int c = 0; c < canvas.width; ++c) coverage.push_back(GlyphCoverage(&canvas, c, r));
    return coverage;
  }

  GlyphCanvas canvas = {};
};

TEST_F(GlyphCanvasTest, AnEmptyLineDrawsNothingAndHasNoWidth) {
  RasteriseGlyphLine(&canvas, "Code: Tamrek", 0);
  ASSERT_NE(FirstInkColumn(0), -1);
  EXPECT_EQ(RasteriseGlyphLine(&canvas, "", 0), 0);
  EXPECT_EQ(FirstInkColumn(0), -1);
}

TEST_F(GlyphCanvasTest, EachCharacterStandsOnePixelFurtherThanItsMeasuredWidth) {
  // Two stems: the second begins its measured width plus one after the first.
  RasteriseGlyphLine(&canvas, "l", 0);
  const int alone = FirstInkColumn(0);
  const int width = RasteriseGlyphLine(&canvas, "ll", 0);
  EXPECT_EQ(width, 2 * (MeasuredWidth('l') + 1));
  EXPECT_EQ(FirstInkColumn(0), alone);
  EXPECT_EQ(FirstInkColumn(alone + MeasuredWidth('l')), alone + MeasuredWidth('l') + 1);

  // A pair that a kerning font would pull together still stands apart by
  // the advances alone: from its pen on, the second character looks as it
  // does drawn by itself.
  for (const char* pair : {"AV", "Te", "Yo"}) {
    SCOPED_TRACE(pair);
    const int shift = MeasuredWidth(pair[0]) + 1;
    RasteriseGlyphLine(&canvas, pair + 1, 10);
    const std::vector<BYTE> alone = Coverage();
    EXPECT_EQ(RasteriseGlyphLine(&canvas, pair, 0), shift + MeasuredWidth(pair[1]) + 1);
    const std::vector<BYTE> together = Coverage();
    for (int r = 0; r < 32; ++r)
      for (int c = shift; c < 256; ++c)
        ASSERT_EQ(together[r * 256 + c], c - shift + 10 < 256 ? alone[r * 256 + c - shift + 10] : 0) << c << "," << r;
  }
}

TEST_F(GlyphCanvasTest, TheLineStartsAtTheStartColumn) {
  RasteriseGlyphLine(&canvas, "Gfx: Olvanix", 0);
  const int atZero = FirstInkColumn(0);
  const int width = RasteriseGlyphLine(&canvas, "Gfx: Olvanix", 37);
  EXPECT_EQ(FirstInkColumn(0), atZero + 37);
  EXPECT_EQ(RasteriseGlyphLine(&canvas, "Gfx: Olvanix", 0), width);
}

TEST_F(GlyphCanvasTest, TheCreditLinesFitTheTextureWidth) {
  for (const char* line : {"Code: Tamrek", "Gfx: Olvanix", "Zik: Sumbrelo"}) {
    SCOPED_TRACE(line);
    const int width = RasteriseGlyphLine(&canvas, line, 0);
    EXPECT_GT(width, 0);
    EXPECT_LE(width, 256);
    // Text is white on black: the coverage is antialiased and the ink stays
    // within the 16 rows of the cell.
    int partial = 0;
    for (int r = 0; r < 32; ++r)
      for (int c = 0; c < 256; ++c) {
        const BYTE coverage = GlyphCoverage(&canvas, c, r);
        if (r >= 16) {
          ASSERT_EQ(coverage, 0) << c << "," << r;
        }
        partial += coverage > 0 && coverage < 255;
      }
    EXPECT_GT(partial, 0);
  }
}

TEST(GlyphCanvasReleaseTest, ReleasingFreesTheDcTheBitmapAndTheFont) {
  GlyphCanvas canvas = {};
  SetUpGlyphCanvas(&canvas, 64, 8);
  ASSERT_NE(canvas.font, nullptr);
  ASSERT_NE(canvas.bitmap, nullptr);
  ReleaseGlyphCanvas(&canvas);
  // Each is gone: deleting again is refused. (Had the DC still held the
  // bitmap or the font, their deletion would have been refused instead.)
  EXPECT_FALSE(DeleteDC(canvas.dc));
  EXPECT_FALSE(DeleteObject(canvas.bitmap));
  EXPECT_FALSE(DeleteObject(canvas.font));
}

TEST(GlyphCanvasNoFontTest, WithoutAFontEachCharacterCountsOnlyItsExtraPixel) {
  offline::HideSystemFonts(true);
  GlyphCanvas canvas = {};
  SetUpGlyphCanvas(&canvas, 256, 16);
  EXPECT_EQ(canvas.font, nullptr);
  EXPECT_EQ(RasteriseGlyphLine(&canvas, "Tamrek", 0), 6);
  for (int c = 0; c < 256; ++c) ASSERT_EQ(GlyphCoverage(&canvas, c, 8), 0);
  ReleaseGlyphCanvas(&canvas);
}

}  // namespace
