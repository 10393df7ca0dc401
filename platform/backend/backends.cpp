// The process's choice of backend (platform::SelectBackend): live or
// offline. Which backend is live in a build, and what each brings, is
// written in its own folder beside this file; CMakeLists.txt here lists
// which folders a build compiles.
//
// Whatever the backend, MessageBoxA also writes "caption: text" on stderr.
#include <platform/backend.h>

#include "backend_parts.h"

namespace platform::internal {

namespace {

Backend selected = Backend::Live;

}  // namespace

const BackendParts& SelectedBackend() {
  return selected == Backend::Offline ? OfflineBackendParts() : LiveBackendParts();
}

}  // namespace platform::internal

namespace platform {

void SelectBackend(Backend backend) { internal::selected = backend; }

}  // namespace platform
