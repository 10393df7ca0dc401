// Text extents and single-line text output into the selected bitmap.
#include <algorithm>

#include "gdi_objects.h"

using namespace platform::gdi;

namespace {

// Channel c (0 blue, 1 green, 2 red) of a pixel or of a COLORREF, which
// keeps red in its lowest byte.
int PixelChannel(DWORD pixel, int c) { return (pixel >> (8 * c)) & 0xFF; }
int ColorChannel(COLORREF color, int c) { return (color >> (8 * (2 - c))) & 0xFF; }

DWORD PixelOf(COLORREF color) {
  return static_cast<DWORD>(ColorChannel(color, 2) << 16 | ColorChannel(color, 1) << 8 | ColorChannel(color, 0));
}

// The colour `coverage`/255 of the way from `pixel` to `color`, rounded:
// white on black gives the coverage itself in blue, green and red. The top
// byte stays 0, as GDI leaves it.
DWORD Blend(DWORD pixel, COLORREF color, int coverage) {
  DWORD blended = 0;
  for (int c = 0; c < 3; ++c) {
    int value = (PixelChannel(pixel, c) * (255 - coverage) + ColorChannel(color, c) * coverage + 127) / 255;
    blended |= static_cast<DWORD>(value) << (8 * c);
  }
  return blended;
}

void FillRect(GdiBitmap* bitmap, int left, int top, int right, int bottom, COLORREF color) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, bitmap->width);
  bottom = std::min(bottom, bitmap->height);
  const DWORD pixel = PixelOf(color);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) bitmap->pixels[static_cast<std::size_t>(y) * bitmap->width + x] = pixel;
}

// Draws one glyph with its pen at (penX, baseline), clipped to the bitmap.
void DrawGlyph(GdiBitmap* bitmap, const GdiGlyph& glyph, int penX, int baseline, COLORREF color) {
  for (int row = 0; row < glyph.rows; ++row) {
    const int y = baseline - glyph.top + row;
    if (y < 0 || y >= bitmap->height) continue;
    for (int column = 0; column < glyph.width; ++column) {
      const int x = penX + glyph.left + column;
      const int coverage = glyph.coverage[static_cast<std::size_t>(row) * glyph.width + column];
      if (x < 0 || x >= bitmap->width || coverage == 0) continue;
      DWORD& pixel = bitmap->pixels[static_cast<std::size_t>(y) * bitmap->width + x];
      pixel = Blend(pixel, color, coverage);
    }
  }
}

}  // namespace

// The extent of a string: the sum of the characters' whole-pixel advances
// by the cell height. No kerning applies.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE* size) {
  HDC__* memoryDc = FindDc(dc);
  if (!memoryDc || !memoryDc->font->face || count < 0 || (count > 0 && !text) || !size) return FALSE;
  LONG width = 0;
  for (int i = 0; i < count; ++i) width += GlyphOf(memoryDc->font, text[i])->advance;
  *size = SIZE{width, memoryDc->font->cellHeight};
  return TRUE;
}

// Draws a string with the top left of its first cell at (x, y) (TA_LEFT |
// TA_TOP; other alignments are not provided). ETO_OPAQUE first fills the
// string's cells (the advances by the cell height) with the background
// colour. Opaquing or clipping rectangles and spacing arrays are not
// provided: such a call fails and draws nothing.
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
  HDC__* memoryDc = FindDc(dc);
  if (!memoryDc || !memoryDc->font->face || (options & ~ETO_OPAQUE) != 0 || rect || dx || (count > 0 && !text))
    return FALSE;
  GdiFont* font = memoryDc->font;
  GdiBitmap* bitmap = memoryDc->bitmap;

  if (options & ETO_OPAQUE) {
    SIZE extent{};
    GetTextExtentPoint32A(dc, text, static_cast<int>(count), &extent);
    FillRect(bitmap, x, y, x + extent.cx, y + extent.cy, memoryDc->backgroundColor);
  }
  int penX = x;
  for (UINT i = 0; i < count; ++i) {
    const GdiGlyph* glyph = GlyphOf(font, text[i]);
    DrawGlyph(bitmap, *glyph, penX, y + font->ascent, memoryDc->textColor);
    penX += glyph->advance;
  }
  return TRUE;
}
