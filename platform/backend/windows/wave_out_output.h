// Windows' wave-out, the Windows backend's one part of ours.
#pragma once

#include <memory>

#include "music_output.h"

namespace player {
// The system's wave-out device opened at `mixRate`, or null when none opens.
std::unique_ptr<Output> CreateWaveOutOutput(int mixRate);
}  // namespace player
