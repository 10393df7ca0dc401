// The offline backend, in the desktop and page builds: the capture tool,
// tests, benchmarks.
//   window       none: scripted messages and a record of the program's
//                calls (win32_offline.h)
//   message box  recorded
//   clock        virtual: one frame period per Present
//   Present      to the frame sink (d3d8_offline.h)
//   music        rendered in step with the presented frames (player_offline.h)
//   display      always, unless the script lists no modes
//   faults       scripted: the adapter's answers and failing calls
//                (d3d8_offline.h)
#include "backend_parts.h"
#include "offline_parts.h"
#include "performance_clock.h"

namespace platform::internal {

namespace {

constexpr BackendParts kOffline = {
    .window = win32::CreateOfflineWindow,
    .clockCount = win32::VirtualClockCount,
    .clockFrequency = win32::VirtualClockFrequency,
    .presenter = d3d8::CreateFrameSinkPresenter,
    .musicOutput = player::CreateOfflineOutput,
    .displayAvailable = [] { return true; },
    .scriptedFaults = d3d8::OfflineScripts,
};

}  // namespace

const BackendParts& OfflineBackendParts() { return kOffline; }

}  // namespace platform::internal
