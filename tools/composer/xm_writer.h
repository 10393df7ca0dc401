// Serialises an XmModule as an XM file, format version 0x0104, with the
// linear frequency table.
#pragma once

#include <cstdint>
#include <vector>

#include "xm_module.h"

namespace composer {

std::vector<std::uint8_t> WriteXm(const XmModule& module);

}  // namespace composer
