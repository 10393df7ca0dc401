// The standard descriptors a program may find closed when it starts
// (`prog 2>&-`). Left closed, the next file the process opens takes the
// number, and whatever is written to stderr or stdout lands in it: in an
// X connection or in a soundtrack. Call this first in main, before any
// other file is opened.
#pragma once

namespace platform {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed.
void OpenClosedStandardStreams();

}  // namespace platform
