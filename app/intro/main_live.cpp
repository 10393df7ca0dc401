// The intro on the desktop: the live backend, then the entry routine, which
// never returns. "--version" answers without opening anything, so it works
// where there is no display.
#include <cstdio>
#include <cstring>

#include <platform/backend.h>

#include "intro.h"
#include "velkarion_version.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("velkarion %s\n", kVelkarionVersion);
    return 0;
  }
  platform::SelectBackend(platform::Backend::Live);
  EntryRoutine();
}
