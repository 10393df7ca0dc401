// The instruction sets the fast rasteriser may draw with.
#pragma once

namespace platform::d3d8 {

// Tells Highway, once, which of its targets this processor runs; every
// choice of target goes through this first.
void KnowProcessorTargets();

}  // namespace platform::d3d8
