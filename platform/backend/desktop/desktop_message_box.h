// The desktop's message box, which a signal can end. SDL2 shows a box in a
// process of its own (on X11 a fork of ours that draws it; on Wayland
// zenity) and waits for that process without end; the signals the intro
// ends on would only be noted meanwhile. So each process forked for a box
// is noted, and EndMessageBoxes kills it: SDL's wait returns, and the intro
// goes on to its orderly end.
#pragma once

#include <SDL.h>

namespace platform::win32 {

// Once, before the first box and before EndMessageBoxes may run.
void PrepareMessageBoxes();
// Shows the box and waits until it is closed or ended.
void ShowEndableMessageBox(SDL_Window* owner, const char* caption, const char* text);
// Ends the box that is up, and makes every later box end at once; the
// process is ending. Safe in a signal handler, on any thread.
void EndMessageBoxes();

}  // namespace platform::win32
