// Fonts and text output of the gdi stand-in on FreeType.
#include <gdi_offline.h>

#include <cstring>

#include "gdi_test_canvas.h"

namespace {

using GdiTextTest = GdiCanvasTest;

// For each cell height the extent must be exactly that height tall, a pair must measure the sum of
// its letters' widths, and an empty string must measure zero. Any kerning or fractional carry
// between "A" and "W" would break the sum.
TEST_F(GdiTextTest, TheExtentIsTheSumOfWholePixelAdvancesByTheCellHeight) {
  for (int height : {8, 16, 24}) {
    SCOPED_TRACE(height);
    // Each UseFont makes another font, which `fonts` keeps until TearDown, so a font is never
    // deleted while the DC still has it selected.
    UseFont(height);
    const SIZE a = Extent("A", 1);
    const SIZE w = Extent("W", 1);
    EXPECT_EQ(a.cy, height);
    EXPECT_GT(a.cx, 0);
    EXPECT_EQ(Extent("AW", 2).cx, a.cx + w.cx);
    EXPECT_EQ(Extent("", 0).cx, 0);
  }
  // A bigger cell gives wider letters.
  UseFont(8);
  // From a cell of 8 to one of 24, "M" must grow by more than double, not just by a pixel or two.
  // For example, 7 pixels wide at 8 must become at least 15 at 24.
  const LONG small = Extent("M", 1).cx;
  UseFont(24);
  EXPECT_GT(Extent("M", 1).cx, small * 2);
}

TEST_F(GdiTextTest, WhiteOnBlackGivesAntialiasedCoverageInBlueGreenAndRed) {
  UseFont(16);
  // ETO_OPAQUE with no rectangle fills the text's cell with the black background first.
  ASSERT_TRUE(ExtTextOutA(dc, 2, 0, ETO_OPAQUE, nullptr, "Tamrek", 6, nullptr));
  int full = 0;
  int partial = 0;
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const DWORD pixel = Pixel(x, y);
      const BYTE coverage = pixel & 0xFF;
      // Multiplying by 0x010101 copies the low byte into green and red; coverage 0x80 must read
      // 0x00808080. The top byte must stay zero.
      ASSERT_EQ(pixel, coverage * 0x010101u) << x << "," << y;
      full += coverage == 255;
      partial += coverage > 0 && coverage < 255;
    }
  // Ten full pixels show solid stems, and ten partial ones show edges blended by coverage rather
  // than drawn with a one-bit mask.
  EXPECT_GE(full, 10);
  EXPECT_GE(partial, 10);
}

TEST_F(GdiTextTest, GlyphsStandOnTheBaselineWithinTheCell) {
  for (int height : {8, 16, 24}) {
    SCOPED_TRACE(height);
    UseFont(height);
    // The bitmap is cleared for each height, so ink left by the last height is not taken for this
    // one's.
    std::fill(pixels, pixels + kWidth * kRows, 0u);
    const int y = 3;
    ExtTextOutA(dc, 0, y, ETO_OPAQUE, nullptr, "Hg", 2, nullptr);
    // Columns left of the H's advance are counted as the H's, and all columns after that as the
    // g's.
    const int hWidth = Extent("H", 1).cx;
    int hTop = kRows, hBottom = -1, gBottom = -1;
    for (int row = 0; row < kRows; ++row)
      for (int x = 0; x < kWidth; ++x) {
        if (!Coverage(x, row)) continue;
        EXPECT_GE(row, y);
        EXPECT_LT(row, y + height);
        if (x < hWidth) hTop = std::min(hTop, row), hBottom = std::max(hBottom, row);
        else gBottom = std::max(gBottom, row);
      }
    // The capital fills most of the ascent; the descender reaches below the
    // baseline.
    EXPECT_GT(hBottom - hTop + 1, height / 2);
    // Each row of the g's ink that lies below the H's lowest row can only be its descender, below
    // the baseline.
    EXPECT_GT(gBottom, hBottom);
  }
}

TEST_F(GdiTextTest, OpaqueFillsTheCharacterCellWithTheBackgroundFirst) {
  UseFont(16);
  // No colour drawn here gives 0x00123456, so any write outside the cell shows.
  std::fill(pixels, pixels + kWidth * kRows, 0x00123456u);
  // A COLORREF is 0x00BBGGRR, but a DWORD of this DIB reads 0x00RRGGBB. So the red background
  // appears as 0x00FF0000 and the green text as 0x0000FF00.
  SetTextColor(dc, 0x00FF00);  // green
  SetBkColor(dc, 0x0000FF);    // red
  const int x = 10, y = 5;
  ExtTextOutA(dc, x, y, ETO_OPAQUE, nullptr, "l", 1, nullptr);
  const SIZE cell = Extent("l", 1);
  int green = 0;
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kWidth; ++column) {
      const DWORD pixel = Pixel(column, row);
      const bool inCell = column >= x && column < x + cell.cx && row >= y && row < y + cell.cy;
      if (!inCell) {
        ASSERT_EQ(pixel, 0x00123456u) << column << "," << row;
      } else {
        // Every pixel of the cell lies between red and green.
        ASSERT_EQ(pixel & 0xFF0000FFu, 0u) << column << "," << row;
        // Each cell pixel blends red into green by coverage, so the two channels sum to 255.
        // Coverage 0x40 gives green 0x40 and red 0xBF.
        ASSERT_EQ(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF), 255u) << column << "," << row;
        green += pixel == 0x0000FF00u;
      }
    }
  EXPECT_GT(green, 0);
}

TEST_F(GdiTextTest, WithoutOpaqueTheGlyphIsDrawnOverWhatIsThere) {
  UseFont(16);
  std::fill(pixels, pixels + kWidth * kRows, 0x00404040u);
  // With flags 0, only the glyph's own pixels may change.
  ExtTextOutA(dc, 0, 0, 0, nullptr, "-", 1, nullptr);
  for (int i = 0; i < kWidth * kRows; ++i) {
    const DWORD grey = pixels[i] & 0xFF;
    // White text blended over grey 0x40 can only raise each channel equally, never lower one or
    // tint it.
    ASSERT_GE(grey, 0x40u);
    ASSERT_EQ(pixels[i], grey * 0x010101u);
  }
}

TEST_F(GdiTextTest, CharactersOfOneCallAdvanceByTheirMeasuredWidths) {
  UseFont(16);
  const int advance = Extent("H", 1).cx;
  // Each draw clears the bitmap and returns a copy, because `pixels` is reused by the next draw.
  auto draw = [&](int x, const char* text) {
    std::fill(pixels, pixels + kWidth * kRows, 0u);
    ExtTextOutA(dc, x, 0, ETO_OPAQUE, nullptr, text, static_cast<UINT>(std::strlen(text)), nullptr);
    return std::vector<DWORD>(pixels, pixels + kWidth * kRows);
  };
  const std::vector<DWORD> first = draw(5, "H");
  const std::vector<DWORD> second = draw(5 + advance, "H");
  const std::vector<DWORD> both = draw(5, "HH");
  // The per-pixel maximum joins the two single H's. "HH" must match it, which puts the second H
  // exactly one measured advance after the first.
  for (int i = 0; i < kWidth * kRows; ++i) ASSERT_EQ(both[i], std::max(first[i], second[i])) << i;
}

TEST(GdiFontTest, NoFaceFoundMeansCreateFontFails) {
  offline::HideSystemFonts(true);
  for (const char* face : {"Tahoma", "Arial", "No Such Face"}) {
    EXPECT_EQ(CreateFontA(16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH, face),
              nullptr)
        << face;
  }
  // Fonts are shown again before the checks below, so later tests still find faces even if an
  // EXPECT above failed.
  offline::HideSystemFonts(false);
  HFONT font = CreateFontA(16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH, "Tahoma");
  EXPECT_NE(font, nullptr);
  DeleteObject(font);
}

TEST(GdiFontTest, AFaceNotInstalledGetsFontconfigsBestMatch) {
  HFONT font = CreateFontA(16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH, "No Such Face");
  ASSERT_NE(font, nullptr);
  // This test has no fixture, so it makes its own DC to measure with.
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, font);
  SIZE extent = {};
  EXPECT_TRUE(GetTextExtentPoint32A(dc, "Velkarion", 9, &extent));
  EXPECT_GT(extent.cx, 40);
  EXPECT_EQ(extent.cy, 16);
  DeleteDC(dc);
  DeleteObject(font);
}

TEST(GdiFontTest, OnlyPositiveCellHeightsAreProvided) {
  for (int height : {0, -16}) {
    // Windows GDI takes 0 as the default size and a negative height as a character height. Here
    // both must fail.
    EXPECT_EQ(CreateFontA(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH, "Tahoma"),
              nullptr);
  }
}

}  // namespace
