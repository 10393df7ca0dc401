// Fonts: CreateFontA on FreeType, with GDI's cell-height sizing, and the
// glyphs each font renders on first use.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "font_face_lookup.h"
#include "gdi_objects.h"

#include FT_TRUETYPE_TABLES_H

using namespace platform::gdi;

namespace {

// One FreeType library for the process; fonts are made and used on the main
// thread only.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0) made = nullptr;
    return made;
  }();
  return library;
}

// A face from a file on disk or from bytes in memory, as the lookup found it.
// A file that cannot be opened says why on stderr, where the program's
// failure message follows it: GDI would not say, but a user with too many
// files open, or a font unreadable to them, can only act on the cause.
FT_Error OpenFace(const FontFaceFile& file, FT_Face* face) {
  if (file.path.empty())
    return FT_New_Memory_Face(Library(), file.bytes.data(), static_cast<FT_Long>(file.bytes.size()), file.index,
                              face);
  errno = 0;
  const FT_Error error = FT_New_Face(Library(), file.path.c_str(), file.index, face);
  // Once per face: the program asks for it once per font.
  static std::string reported;
  if (error == 0 || reported == file.path) return error;
  reported = file.path;
  if (error == FT_Err_Cannot_Open_Resource && errno != 0)
    std::fprintf(stderr, "velkarion: cannot open the font %s: %s\n", file.path.c_str(), std::strerror(errno));
  else
    std::fprintf(stderr, "velkarion: the font %s is not one FreeType reads (error %d)\n", file.path.c_str(), error);
  return error;
}

// The Windows ascent and descent in font units: GDI's cell is their sum.
// A face without an OS/2 table offers its horizontal header's instead.
void CellMetrics(FT_Face face, long* ascent, long* descent) {
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    *ascent = os2->usWinAscent;
    *descent = os2->usWinDescent;
  } else {
    *ascent = face->ascender;
    *descent = -face->descender;
  }
}

// Windows-1252 code points of the bytes 0x80..0x9F; the other bytes are
// their own code points. Unassigned bytes map to none (the missing glyph).
constexpr FT_ULong kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

FT_ULong CodePoint(unsigned char character) {
  return character >= 0x80 && character < 0xA0 ? kWindows1252High[character - 0x80] : character;
}

}  // namespace

GdiFont::~GdiFont() {
  if (face) FT_Done_Face(face);
}

// A positive height is the cell height in pixels: the em is sized so that
// the face's Windows ascent plus descent fill it, and the baseline lies the
// scaled ascent below the top. Other heights are not provided. Width,
// escapement, orientation, italic, underline, strike-out, charset,
// precision, quality and pitch ask nothing that changes the outcome here:
// glyphs are always upright, antialiased and at their natural width.
HFONT CreateFontA(int height, int, int, int, int weight, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                  DWORD, LPCSTR faceName) {
  if (height <= 0 || !Library()) return nullptr;
  FontFaceFile file;
  // FW_DONTCARE (0) asks for the regular weight.
  if (!FindFontFaceFile(faceName, weight > 0 ? weight : FW_NORMAL, &file)) return nullptr;
  FT_Face face = nullptr;
  if (OpenFace(file, &face) != 0) return nullptr;

  long ascent = 0;
  long descent = 0;
  CellMetrics(face, &ascent, &descent);
  const double cellUnits = static_cast<double>(ascent + descent);
  const auto emIn26Dot6 = std::lround(height * 64.0 * face->units_per_EM / cellUnits);
  if (!FT_IS_SCALABLE(face) || cellUnits <= 0 || FT_Set_Char_Size(face, 0, emIn26Dot6, 72, 72) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }

  auto* font = new GdiFont;
  font->face = face;
  font->cellHeight = height;
  font->ascent = static_cast<int>(std::lround(height * ascent / cellUnits));
  RegisterObject(font);
  return font;
}

namespace platform::gdi {

const GdiGlyph* GlyphOf(GdiFont* font, char character) {
  if (!font->face) return nullptr;
  auto code = static_cast<unsigned char>(character);
  GdiGlyph& glyph = font->glyphs[code];
  if (glyph.loaded) return &glyph;
  glyph.loaded = true;

  // A character the face lacks shows the face's missing glyph (index 0).
  // Outlines only: embedded bitmaps would not be antialiased.
  FT_ULong codePoint = CodePoint(code);
  FT_UInt index = codePoint ? FT_Get_Char_Index(font->face, codePoint) : 0;
  if (FT_Load_Glyph(font->face, index, FT_LOAD_NO_BITMAP) != 0 ||
      FT_Render_Glyph(font->face->glyph, FT_RENDER_MODE_NORMAL) != 0)
    return &glyph;

  FT_GlyphSlot slot = font->face->glyph;
  // GDI advances by whole pixels.
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = static_cast<int>(slot->bitmap.width);
  glyph.rows = static_cast<int>(slot->bitmap.rows);
  glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
  for (int row = 0; row < glyph.rows; ++row) {
    const unsigned char* source = slot->bitmap.buffer + static_cast<std::ptrdiff_t>(row) * slot->bitmap.pitch;
    std::copy(source, source + glyph.width, glyph.coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
  }
  return &glyph;
}

}  // namespace platform::gdi
