/*
 * Passes the offline switch for hiding fonts to the font lookup.
 */
#include <gdi_offline.h>

#include "font_face_lookup.h"

namespace offline {

void HideSystemFonts(bool hidden) { platform::gdi::SetFontsHidden(hidden); }

}  // namespace offline
