// Font lookup: Wine's Tahoma-metric faces first, then fontconfig.
#include "font_face_lookup.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <filesystem>

namespace platform::gdi {
namespace {

bool systemFontsHidden = false;

// Debian's fonts-wine installs faces with Tahoma's metrics under these
// names; they are what a Windows program asking for Tahoma expects.
constexpr char kWineTahoma[] = "/usr/share/wine/fonts/tahoma.ttf";
constexpr char kWineTahomaBold[] = "/usr/share/wine/fonts/tahomabd.ttf";
// GDI's FW_SEMIBOLD: from here on a bold face is asked for.
constexpr int kBoldFrom = 600;

bool FindWineTahoma(const char* faceName, int weight, FontFaceFile* file) {
  if (strcasecmp(faceName, "Tahoma") != 0) return false;
  const char* path = weight >= kBoldFrom ? kWineTahomaBold : kWineTahoma;
  if (!std::filesystem::is_regular_file(path)) return false;
  *file = FontFaceFile{path, 0};
  return true;
}

// The fontconfig configuration to match in: the system's, or one without
// any fonts while the system's fonts are hidden.
FcConfig* LookupConfig() {
  if (systemFontsHidden) {
    static FcConfig* empty = FcConfigCreate();
    return empty;
  }
  static FcConfig* system = FcInitLoadConfigAndFonts();
  return system;
}

bool FindWithFontconfig(const char* faceName, int weight, FontFaceFile* file) {
  FcConfig* config = LookupConfig();
  if (!config) return false;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceName));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  // Glyphs are rendered from outlines at any size.
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;

  FcChar8* path = nullptr;
  int index = 0;
  bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
  if (found) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    *file = FontFaceFile{reinterpret_cast<const char*>(path), index};
  }
  FcPatternDestroy(match);
  return found;
}

}  // namespace

bool FindFontFaceFile(const char* faceName, int weight, FontFaceFile* file) {
  if (!faceName) return false;
  if (!systemFontsHidden && FindWineTahoma(faceName, weight, file)) return true;
  return FindWithFontconfig(faceName, weight, file);
}

void SetSystemFontsHidden(bool hidden) { systemFontsHidden = hidden; }

}  // namespace platform::gdi
