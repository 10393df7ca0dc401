// The face embedded in the program, for both the desktop build and the page.
#include <strings.h>

#include "embedded_font.h"
#include "font_face_lookup.h"

namespace platform::gdi {

bool FindEmbeddedFace(const char* faceName, FontFaceFile* file) {
  if (strcasecmp(faceName, "Tahoma") != 0) return false;
  *file = FontFaceFile{{}, {EmbeddedTahomaBold, EmbeddedTahomaBoldSize}, 0};
  return true;
}

}  // namespace platform::gdi
