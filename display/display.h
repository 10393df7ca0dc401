// What the effects draw with: texture upload onto AppState.device and the
// glyph canvas that turns text into coverage. Both serve the effects during
// their initialisation and rendering, once the device exists.
#pragma once

#include <d3d8.h>
#include <wingdi.h>

// Turns packed rows of texels into a one-level managed texture in *slot:
// 0, or -1. A texture created before a later step failed stays in *slot for
// the caller to release.
int UploadTexture(const void* pixels, IDirect3DTexture8** slot, UINT width, UINT height, D3DFORMAT format);

// The bold "Tahoma" of `fontHeight` (GDI's cell height), antialiased; none
// when no such face can be found.
HFONT CreateGlyphFont(int fontHeight);

// The glyph canvas: a memory DC with a top-down 32-bit bitmap `width`
// pixels wide and 32 rows high and the bold "Tahoma" glyph font of
// `fontHeight` selected, white text on black. Text is drawn one character
// at a time, each advancing by its measured width plus one pixel, so no
// kerning applies.
struct GlyphCanvas {
  HDC dc;
  HBITMAP bitmap;
  HFONT font;
  BYTE* bits;
  int width;
};

void SetUpGlyphCanvas(GlyphCanvas* canvas, int width, int fontHeight);
// Clears the whole bitmap and draws `text` from column `startX`; returns the
// line's width (the sum of the characters' advances).
int RasteriseGlyphLine(GlyphCanvas* canvas, const char* text, int startX);
// The coverage of (column, row): the blue byte of that pixel.
BYTE GlyphCoverage(const GlyphCanvas* canvas, int column, int row);
// Deletes the DC first, then the bitmap and the font.
void ReleaseGlyphCanvas(GlyphCanvas* canvas);
// A character's advance in the font selected into `dc`: its measured width
// plus one pixel.
int GlyphAdvance(HDC dc, char character);
