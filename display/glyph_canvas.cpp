// The glyph canvas: text drawn white on black into a 32-bit bitmap, one
// character at a time, and read back one coverage byte per pixel.
#include <cstring>

#include "display.h"

namespace {

// The bitmap is always 32 rows high, enough for the tallest glyph font.
constexpr int kCanvasRows = 32;

}  // namespace

HFONT CreateGlyphFont(int fontHeight) {
  return CreateFontA(fontHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH, "Tahoma");
}

void SetUpGlyphCanvas(GlyphCanvas* canvas, int width, int fontHeight) {
  canvas->dc = CreateCompatibleDC(nullptr);

  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -kCanvasRows;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  canvas->bitmap = CreateDIBSection(canvas->dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  canvas->bits = static_cast<BYTE*>(bits);
  canvas->width = width;

  SetMapMode(canvas->dc, MM_TEXT);
  canvas->font = CreateGlyphFont(fontHeight);

  SelectObject(canvas->dc, canvas->bitmap);
  SelectObject(canvas->dc, canvas->font);
  SetTextColor(canvas->dc, 0xFFFFFF);
  SetBkColor(canvas->dc, 0);
  SetTextAlign(canvas->dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

int GlyphAdvance(HDC dc, char character) {
  // A failed measurement counts as zero width rather than garbage.
  SIZE extent = {};
  GetTextExtentPoint32A(dc, &character, 1, &extent);
  return extent.cx + 1;
}

// Each character is drawn by itself at the running x, so no kerning applies
// and neighbours stand one pixel further apart than their measured widths.
int RasteriseGlyphLine(GlyphCanvas* canvas, const char* text, int startX) {
  // No bits means the bitmap could not be made: there is nothing to clear.
  if (canvas->bits) std::memset(canvas->bits, 0, static_cast<std::size_t>(canvas->width) * kCanvasRows * 4);
  int x = startX;
  for (const char* character = text; *character; ++character) {
    const int advance = GlyphAdvance(canvas->dc, *character);
    ExtTextOutA(canvas->dc, x, 0, ETO_OPAQUE, nullptr, character, 1, nullptr);
    x += advance;
  }
  return x - startX;
}

BYTE GlyphCoverage(const GlyphCanvas* canvas, int column, int row) {
  if (!canvas->bits) return 0;
  return canvas->bits[(static_cast<std::size_t>(row) * canvas->width + column) * 4];
}

void ReleaseGlyphCanvas(GlyphCanvas* canvas) {
  DeleteDC(canvas->dc);
  DeleteObject(canvas->bitmap);
  DeleteObject(canvas->font);
}
