// Shared inside the platform layer: finds the font file for a face name and
// weight, as the system's font mapper would. Which fonts there are is the
// build's, whatever the backend: the desktop build asks the system
// (gdi/src/font_face_lookup.cpp), the page carries its one face
// (web/src/embedded_font_lookup.cpp).
#pragma once

#include <string>

namespace platform::gdi {

struct FontFaceFile {
  std::string path;
  int index = 0;
};

// Wine's Tahoma-metric faces stand in for "Tahoma" where installed;
// otherwise fontconfig's best scalable match for the family and weight.
// False when no face is found (no fonts at all, or the system's fonts are
// hidden by the offline controls).
bool FindFontFaceFile(const char* faceName, int weight, FontFaceFile* file);

// Set by the offline controls (gdi_offline.h).
void SetSystemFontsHidden(bool hidden);

}  // namespace platform::gdi
