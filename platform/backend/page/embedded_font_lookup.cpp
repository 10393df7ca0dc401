// Font lookup in the page, which sees no system fonts: "Tahoma" is the face
// embedded in the program (embedded_face.cpp in the gdi stand-in), which
// FreeType opens from memory.
#include "font_face_lookup.h"

namespace platform::gdi {
namespace {

bool fontsHidden = false;

}  // namespace

bool FindFontFaceFile(const char* faceName, int, FontFaceFile* file) {
  return faceName && !fontsHidden && FindEmbeddedFace(faceName, file);
}

void SetFontsHidden(bool hidden) { fontsHidden = hidden; }

}  // namespace platform::gdi
