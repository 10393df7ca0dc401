// The intro on the desktop: the live backend, then the entry routine, which
// never returns.
#include <platform/backend.h>

#include "intro.h"

int main() {
  platform::SelectBackend(platform::Backend::Live);
  EntryRoutine();
}
