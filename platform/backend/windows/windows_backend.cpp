// velkarion.exe's one backend: the system itself. The program calls the
// real Win32, Direct3D 8 and GDI, so of our platform layer only the module
// player comes along, and its sound goes out through wave-out. There is
// nothing to choose: this is the Windows build's whole table, compiled in
// place of ../backends.cpp.
#include "backend_parts.h"
#include "wave_out_output.h"

namespace platform::internal {

namespace {

constexpr BackendParts kSystem = {
    .window = nullptr,
    .clockCount = nullptr,
    .clockFrequency = nullptr,
    .presenter = nullptr,
    .musicOutput = player::CreateWaveOutOutput,
    .displayAvailable = nullptr,
    .scriptedFaults = nullptr,
};

}  // namespace

const BackendParts& SelectedBackend() { return kSystem; }

}  // namespace platform::internal
