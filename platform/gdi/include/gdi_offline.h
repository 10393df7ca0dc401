// Offline controls of the gdi stand-in, for tests: a machine without fonts.
#pragma once

namespace offline {

// While hidden, no installed font can be found: CreateFontA fails for every
// face name, as on a system with no fonts at all. Fonts already made stay
// usable.
void HideSystemFonts(bool hidden);

}  // namespace offline
