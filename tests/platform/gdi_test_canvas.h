// A memory DC with a top-down 32-bit bitmap and the bold Tahoma of a given
// cell height selected, as the intro sets it up.
#pragma once

#include <gtest/gtest.h>
#include <wingdi.h>

#include <algorithm>
#include <vector>


class GdiCanvasTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 128;
  static constexpr int kRows = 32;

  void SetUp() override {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kRows, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels = static_cast<DWORD*>(bits);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(pixels, nullptr);
    SelectObject(dc, bitmap);
  }

  void TearDown() override {
    DeleteDC(dc);
    DeleteObject(bitmap);
    for (HFONT font : fonts) DeleteObject(font);
  }

  HFONT MakeFont(int height) {
    HFONT font = CreateFontA(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH, "Tahoma");
    if (font) fonts.push_back(font);
    return font;
  }

  // Selects a font of `height`, white text on black.
  void UseFont(int height) {
    HFONT font = MakeFont(height);
    ASSERT_NE(font, nullptr);
    SelectObject(dc, font);
    SetTextColor(dc, 0xFFFFFF);
    SetBkColor(dc, 0);
  }

  DWORD Pixel(int x, int y) const { return pixels[y * kWidth + x]; }
  BYTE Coverage(int x, int y) const { return static_cast<BYTE>(Pixel(x, y)); }

  // The first column holding ink at or after `from`, or -1.
  int FirstInkColumn(int from = 0) const {
    for (int x = from; x < kWidth; ++x)
      for (int y = 0; y < kRows; ++y)
        if (Coverage(x, y)) return x;
    return -1;
  }

  SIZE Extent(const char* text, int count) {
    SIZE size = {-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32A(dc, text, count, &size));
    return size;
  }

  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  DWORD* pixels = nullptr;
  std::vector<HFONT> fonts;
};
