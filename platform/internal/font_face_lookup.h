// Shared inside the platform layer: finds the font face for a face name and
// weight, as the system's font mapper would. Which faces there are is the
// build's, whatever the backend: the desktop build asks the system and falls
// back on the face embedded in the program (gdi/src/font_face_lookup.cpp),
// the page has that embedded face only (web/src/embedded_font_lookup.cpp).
#pragma once

#include <span>
#include <string>

namespace platform::gdi {

// A face in a font file: the file's path, or, when the path is empty, its
// bytes in memory, which outlive every font opened from them.
struct FontFaceFile {
  std::string path;
  std::span<const unsigned char> bytes;
  int index = 0;
};

// Desktop: Wine's Tahoma-metric faces stand in for "Tahoma" where
// installed; otherwise fontconfig's best scalable match if it is of the
// family asked for; otherwise, for "Tahoma", the embedded face (fontconfig
// offers some other family rather than none, whose metrics would change
// the text); otherwise, for other names, fontconfig's match of another
// family, as GDI's mapper gives some face for any name. The page: the
// embedded face. False when no face is found, and always while the fonts
// are hidden by the offline controls (the embedded face included).
bool FindFontFaceFile(const char* faceName, int weight, FontFaceFile* file);

// The face embedded in the program, Debian fonts-wine's Tahoma-metric bold
// face, for "Tahoma" of any weight: the one face the intro asks for, bold.
bool FindEmbeddedFace(const char* faceName, FontFaceFile* file);

// Set by the offline controls (gdi_offline.h).
void SetFontsHidden(bool hidden);

}  // namespace platform::gdi
