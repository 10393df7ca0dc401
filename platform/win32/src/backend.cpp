/*
 * Keeps the process's chosen backend, Live until SelectBackend sets another.
 */
#include <platform/backend.h>

namespace platform {

namespace {
Backend selected = Backend::Live;
}

void SelectBackend(Backend backend) { selected = backend; }
Backend CurrentBackend() { return selected; }

}  // namespace platform
