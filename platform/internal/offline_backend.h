// Shared inside the platform layer: whether the process runs on the
// offline backend, for the calls whose answers differ there.
#pragma once

#include <platform/backend.h>

namespace platform::internal {

inline bool Offline() { return CurrentBackend() == Backend::Offline; }

}  // namespace platform::internal
