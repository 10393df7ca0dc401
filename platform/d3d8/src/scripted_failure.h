// Inside d3d8: the one check behind offline::ScriptFailure. Every call
// that d3d8_offline.h lists under offline::Call asks it once, right after
// clearing its out-pointer and before anything else, and returns whatever
// it answers other than D3D_OK.
#pragma once

#include <d3d8.h>
#include <d3d8_offline.h>

namespace platform::d3d8 {

// Counts one call of this kind: D3D_OK, or the result a script makes it
// fail with. Always D3D_OK on a backend without scripted faults.
HRESULT ScriptedFailure(offline::Call call);

}  // namespace platform::d3d8
