// The intro itself: start-up, the main loop, the window procedure, the
// orderly shutdown, and the display device and frames it runs on.
//
// EntryRoutine runs once and never returns. In start-up it calls
// CreateDisplayDevice (which sets AppState.direct3d and AppState.device, or
// ends the program through Shutdown with a message), then
// SetInitialFilters, then CreateEffects, then opens the music. The main
// loop calls ComposeFrame for every frame. Every ending, fatal or not, goes
// through Shutdown, which releases every piece through ReleaseIntro.
// The offline start-up (offline_intro.h) is made of the same pieces.
#pragma once

#include <d3d8.h>
#include <windows.h>

// Start-up, main loop and shutdown; never returns.
[[noreturn]] void EntryRoutine();

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Releases everything that is set, shows the cursor, shows `message` in a
// box owned by the window when given, and ends the process with code 0.
[[noreturn]] void Shutdown(const char* message);

// Picks the display mode and creates the device on the first candidate that
// works. Does not return on failure.
void CreateDisplayDevice();

// The first of D32, D16, D24X8, D24S8, D24X4S4 that the adapter accepts as a
// depth buffer for `displayFormat`: 0 with it in *depthFormat, or -1.
int ChooseDepthFormat(D3DFORMAT displayFormat, D3DFORMAT* depthFormat);

// Point filtering on stage 0, once, before any effect exists.
void SetInitialFilters();

// The three effects in their fixed order, logo, galaxy, scroller, each in
// its block (effect_block.h) and stored in AppState before its Init, so
// that ReleaseIntro destroys a failed one like any other. Gives nullptr
// when all three are made, else the message of the first that failed
// ("logo error", "galaxy error", "text error"); those after it are not made.
const char* CreateEffects();

// Releases whatever is set, in this order: the galaxy, the scroller, the
// logo, the music (CloseMusic), the device, the Direct3D object. The
// effects' and the device's pointers stay in AppState as they were.
void ReleaseIntro();

// What every frame is cleared to before the effects draw: opaque, the
// dark blue-grey that shows where no effect draws.
constexpr D3DCOLOR kClearColour = 0xFF10101C;

// Clear, the three effects in their fixed order within one scene, present.
void ComposeFrame();
