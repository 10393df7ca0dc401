// Inside win32: the virtual performance counter moves one frame period per
// presented frame (it counts frames in the live backend too, unused there).
#pragma once

namespace platform::win32 {
void AdvanceOfflineClock();
}
