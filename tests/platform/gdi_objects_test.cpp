// Memory DCs, DIB sections and the selection of objects.
#include "gdi_test_canvas.h"

namespace {

using GdiObjectsTest = GdiCanvasTest;

TEST_F(GdiObjectsTest, SettersGiveThePreviousValue) {
  EXPECT_EQ(SetMapMode(dc, MM_TEXT), MM_TEXT);
  // GDI's defaults: black text on white.
  EXPECT_EQ(SetTextColor(dc, 0x123456), 0x000000u);
  EXPECT_EQ(SetTextColor(dc, 0xFFFFFF), 0x123456u);
  EXPECT_EQ(SetBkColor(dc, 0x000000), 0xFFFFFFu);
  EXPECT_EQ(SetBkColor(dc, 0x00ABCD), 0x000000u);
  EXPECT_EQ(SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP), 0u);
}

TEST_F(GdiObjectsTest, SelectObjectGivesThePreviousObjectOfTheSameKind) {
  HFONT font = MakeFont(16);
  ASSERT_NE(font, nullptr);
  HGDIOBJ stockFont = SelectObject(dc, font);
  ASSERT_NE(stockFont, nullptr);
  EXPECT_EQ(SelectObject(dc, stockFont), font);

  // The fixture selected its bitmap into the new DC; selecting the DC's
  // original bitmap back gives it.
  HDC other = CreateCompatibleDC(nullptr);
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, -4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP small = CreateDIBSection(other, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ stockBitmap = SelectObject(other, small);
  ASSERT_NE(stockBitmap, nullptr);
  EXPECT_EQ(SelectObject(other, stockBitmap), small);
  EXPECT_TRUE(DeleteDC(other));
  EXPECT_TRUE(DeleteObject(small));
}

TEST_F(GdiObjectsTest, ObjectsHeldByADcAreDeletedOnlyAfterIt) {
  HFONT font = MakeFont(16);
  SelectObject(dc, font);
  pixels[0] = 0x00ABCDEF;
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(font));
  EXPECT_EQ(pixels[0], 0x00ABCDEFu);  // the bits are still the bitmap's

  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteObject(font));
  // Gone: a second delete is refused instead of freeing twice.
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(font));
  dc = nullptr;
  bitmap = nullptr;
  fonts.clear();
}

TEST_F(GdiObjectsTest, ANewDibSectionIsBlackAndAddressedTopDown) {
  for (int i = 0; i < kWidth * kRows; ++i) ASSERT_EQ(pixels[i], 0u);
  UseFont(16);
  // Text drawn at the top of the bitmap lands in the first rows of the bits.
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, nullptr, "T", 1, nullptr);
  int lastInkRow = -1;
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (Coverage(x, y)) lastInkRow = y;
  EXPECT_GE(lastInkRow, 8);
  EXPECT_LT(lastInkRow, 16);
}

TEST(GdiDibSectionTest, LayoutsOtherThanTopDown32BitAreRefusedWithNoBits) {
  const BITMAPINFOHEADER refused[] = {
      {sizeof(BITMAPINFOHEADER), 16, 16, 1, 32, BI_RGB, 0, 0, 0, 0, 0},    // bottom-up
      {sizeof(BITMAPINFOHEADER), 16, -16, 1, 24, BI_RGB, 0, 0, 0, 0, 0},   // 24 bits
      {sizeof(BITMAPINFOHEADER), 0, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0},    // no width
      {sizeof(BITMAPINFOHEADER), 16, -16, 2, 32, BI_RGB, 0, 0, 0, 0, 0},   // planes
      {sizeof(BITMAPINFOHEADER), 65536, -65536, 1, 32, BI_RGB, 0, 0, 0, 0, 0},  // too big
  };
  HDC dc = CreateCompatibleDC(nullptr);
  for (const BITMAPINFOHEADER& header : refused) {
    BITMAPINFO info = {header, {}};
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr) << header.biWidth;
    EXPECT_EQ(bits, nullptr);
  }
  DeleteDC(dc);
}

}  // namespace
