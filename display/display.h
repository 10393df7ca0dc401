// The display: device creation, frame composition, texture upload and the
// glyph canvas that turns text into coverage.
//
// Start-up calls CreateDisplayDevice once (it sets AppState.direct3d and
// AppState.device, or ends the program through Shutdown with a message),
// then SetInitialFilters. The main loop calls ComposeFrame for every frame.
// UploadTexture and the glyph canvas serve the effects during their
// initialisation and rendering.
#pragma once

#include <d3d8.h>
#include <wingdi.h>

// Picks the display mode and creates the device on the first candidate that
// works. Does not return on failure.
void CreateDisplayDevice();

// The first of D32, D16, D24X8, D24S8, D24X4S4 that the adapter accepts as a
// depth buffer for `displayFormat`: 0 with it in *depthFormat, or -1.
int ChooseDepthFormat(D3DFORMAT displayFormat, D3DFORMAT* depthFormat);

// Point filtering on stage 0, once, before any effect exists.
void SetInitialFilters();

// Clear, the three effects in their fixed order within one scene, present.
void ComposeFrame();

// Turns packed rows of texels into a one-level managed texture in *slot:
// 0, or -1. A texture created before a later step failed stays in *slot for
// the caller to release.
int UploadTexture(const void* pixels, IDirect3DTexture8** slot, UINT width, UINT height, D3DFORMAT format);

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
