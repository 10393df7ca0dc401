// Turns the arrangement's sections into XM patterns.
#pragma once

#include "score.h"
#include "xm_module.h"

namespace composer {

// One pattern of 16 rows per bar. Throws std::runtime_error on a malformed
// section (unknown chord or step, a melody bar that is not 16 rows long).
XmPattern WriteSection(const Section& section);

}  // namespace composer
