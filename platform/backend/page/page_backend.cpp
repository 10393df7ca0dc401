// The live backend of the page build (Emscripten): velkarion.html
//   window       the canvas; the page's keys and activation become messages
//   message box  the page's overlay
//   clock        the monotonic clock
//   Present      to the canvas, then the browser's next animation frame
//   music        Web Audio, mixed on the page's thread between frames
//   display      always: the canvas
//   faults       none
#include "backend_parts.h"
#include "page_parts.h"
#include "performance_clock.h"

namespace platform::internal {

namespace {

constexpr BackendParts kPage = {
    .window = win32::CreatePageWindow,
    .clockCount = win32::MonotonicClockCount,
    .clockFrequency = win32::MonotonicClockFrequency,
    .presenter = d3d8::CreateCanvasPresenter,
    .musicOutput = player::CreatePageOutput,
    .displayAvailable = [] { return true; },
    .scriptedFaults = nullptr,
};

}  // namespace

const BackendParts& LiveBackendParts() { return kPage; }

}  // namespace platform::internal
