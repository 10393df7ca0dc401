// Font lookup: Wine's Tahoma-metric faces first, then fontconfig's match of
// the family asked for, then the face embedded in the program, then
// fontconfig's match of another family.
#include "font_face_lookup.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <filesystem>

namespace platform::gdi {
namespace {

bool fontsHidden = false;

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
  *file = FontFaceFile{path, {}, 0};
  return true;
}

// Whether one of the match's family names is the one asked for.
bool IsOfFamily(FcPattern* match, const char* faceName) {
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
    if (strcasecmp(reinterpret_cast<const char*>(family), faceName) == 0) return true;
  return false;
}

// fontconfig's best scalable match for the family and weight, which is of
// any family rather than none: whether it is the family asked for.
enum class FontconfigMatch { kNone, kOtherFamily, kFamilyAsked };

FontconfigMatch FindWithFontconfig(const char* faceName, int weight, FontFaceFile* file) {
  static FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return FontconfigMatch::kNone;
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
  if (!match) return FontconfigMatch::kNone;

  FcChar8* path = nullptr;
  int index = 0;
  FontconfigMatch found = FontconfigMatch::kNone;
  if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    *file = FontFaceFile{reinterpret_cast<const char*>(path), {}, index};
    found = IsOfFamily(match, faceName) ? FontconfigMatch::kFamilyAsked : FontconfigMatch::kOtherFamily;
  }
  FcPatternDestroy(match);
  return found;
}

}  // namespace

bool FindFontFaceFile(const char* faceName, int weight, FontFaceFile* file) {
  if (!faceName || fontsHidden) return false;
  if (FindWineTahoma(faceName, weight, file)) return true;
  const FontconfigMatch match = FindWithFontconfig(faceName, weight, file);
  if (match == FontconfigMatch::kFamilyAsked) return true;
  // Another family's metrics would change the text: the embedded face, where
  // it stands for the name, comes before it.
  return FindEmbeddedFace(faceName, file) || match == FontconfigMatch::kOtherFamily;
}

void SetFontsHidden(bool hidden) { fontsHidden = hidden; }

}  // namespace platform::gdi
