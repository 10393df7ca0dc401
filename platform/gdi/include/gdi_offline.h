// Offline controls of the gdi stand-in, for tests: a machine without fonts.
#pragma once

namespace offline {

// While hidden, no face can be found, neither installed nor the one embedded
// in the program: CreateFontA fails for every face name, as it would if the
// program found no face at all. Fonts already made stay usable.
void HideSystemFonts(bool hidden);

}  // namespace offline
