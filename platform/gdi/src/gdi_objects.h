// Inside the gdi stand-in: what the handles of wingdi.h point at, and the
// table of live handles that every call checks first, so a stale or foreign
// handle is refused (as GDI's handle table refuses it) instead of being
// followed.
#pragma once

#include <wingdi.h>

#include <array>
#include <memory>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

enum class GdiKind { Bitmap, Font };

// The common part of bitmaps and fonts. An object selected into a DC cannot
// be deleted until the DC lets go of it (deleted, or another object of the
// kind selected).
struct HGDIOBJ__ {
  explicit HGDIOBJ__(GdiKind kind) : kind(kind) {}
  virtual ~HGDIOBJ__() = default;

  GdiKind kind;
  int selections = 0;
  // The defaults a new DC holds; they are never deleted.
  bool stock = false;
};

// A top-down 32-bit DIB section: pixels 0x00RRGGBB, rows of `width` pixels
// without gaps. The bits belong to the bitmap until DeleteObject.
struct GdiBitmap : HGDIOBJ__ {
  GdiBitmap(int width, int height);

  int width;
  int height;
  std::unique_ptr<DWORD[]> pixels;
};

// One rendered character of a font: its rounded advance and its coverage
// bitmap (0..255), placed relative to the pen on the baseline.
struct GdiGlyph {
  bool loaded = false;
  int advance = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  std::vector<BYTE> coverage;
};

// A font: the FreeType face at the size that maps the face's Windows ascent
// plus descent onto the cell height, and the glyphs rendered so far, by
// character code.
struct GdiFont : HGDIOBJ__ {
  GdiFont() : HGDIOBJ__(GdiKind::Font) {}
  ~GdiFont() override;

  FT_Face face = nullptr;
  int cellHeight = 0;
  int ascent = 0;
  std::array<GdiGlyph, 256> glyphs;
};

// A memory DC: the selected bitmap and font (stock ones until others are
// selected) and the text state.
struct HDC__ {
  GdiBitmap* bitmap;
  GdiFont* font;
  int mapMode = MM_TEXT;
  COLORREF textColor = 0x000000;
  COLORREF backgroundColor = 0xFFFFFF;
  UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
};

namespace platform::gdi {

// The live-handle tables, one for DCs and one for bitmaps and fonts.
void RegisterDc(HDC__* dc);
void UnregisterDc(HDC__* dc);
void RegisterObject(HGDIOBJ__* object);
void UnregisterObject(HGDIOBJ__* object);

// The checked way from a handle to its object: null when the handle is not
// live or not of the kind asked for.
HDC__* FindDc(HDC dc);
HGDIOBJ__* FindObject(HGDIOBJ object);

// What a new DC holds: a bitmap with no pixels and a font with no face.
GdiBitmap* StockBitmap();
GdiFont* StockFont();

// The glyph of one ANSI (Windows-1252) character, rendered on first use.
// Null when the font has no face.
const GdiGlyph* GlyphOf(GdiFont* font, char character);

}  // namespace platform::gdi
