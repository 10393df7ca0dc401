// Font lookup in the page, which sees no system fonts: "Tahoma" is the
// Tahoma-metric bold face the desktop build finds (Debian's fonts-wine),
// embedded when the page is built. FreeType opens faces by path, so the
// face is written once into the page's in-memory file system.
#include <strings.h>

#include <cstdio>

#include "embedded_font.h"
#include "font_face_lookup.h"

namespace platform::gdi {
namespace {

bool systemFontsHidden = false;
constexpr char kFacePath[] = "/tahomabd.ttf";

bool WriteFaceFile() {
  std::FILE* file = std::fopen(kFacePath, "wb");
  if (!file) return false;
  const bool written = std::fwrite(EmbeddedTahomaBold, 1, EmbeddedTahomaBoldSize, file) == EmbeddedTahomaBoldSize;
  return std::fclose(file) == 0 && written;
}

}  // namespace

bool FindFontFaceFile(const char* faceName, int, FontFaceFile* file) {
  if (!faceName || systemFontsHidden || strcasecmp(faceName, "Tahoma") != 0) return false;
  static const bool written = WriteFaceFile();
  if (!written) return false;
  *file = FontFaceFile{kFacePath, 0};
  return true;
}

void SetSystemFontsHidden(bool hidden) { systemFontsHidden = hidden; }

}  // namespace platform::gdi
