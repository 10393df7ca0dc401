// Inside the player: the installed file callbacks, and the bridge that lets
// libxmp's callback loader read a song through them.
#pragma once

#include <xmp.h>

namespace player {

bool FileCallbacksInstalled();

// Opens one handle with `name`, loads the module from it into `context` and
// closes the handle once. libxmp's result (0 on success), -XMP_ERROR_FORMAT
// for a module that is not a whole XM song, or -1 when the open callback gives no handle.
int LoadThroughFileCallbacks(xmp_context context, const char* name);

}  // namespace player
