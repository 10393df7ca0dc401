// The intro on the desktop: the live backend, then the entry routine, which
// never returns. "--version" and "--help" answer without opening anything,
// so they work where there is no display; any other argument is refused
// rather than ignored, so a mistyped option never starts a full-screen
// intro with sound.
#include <cstdio>
#include <cstring>

#include <platform/backend.h>
#include <platform/standard_streams.h>

#include "intro.h"
#include "velkarion_version.h"

namespace {

constexpr char kUsage[] =
    "Usage: velkarion [--version | --help]\n"
    "Plays the Velkarion intro full-screen, with its music, until Escape is\n"
    "pressed, its window is closed or another window takes the focus.\n"
    "  --version  print the version and exit\n"
    "  --help     print this and exit\n";

}  // namespace

int main(int argc, char** argv) {
  platform::OpenClosedStandardStreams();
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("velkarion %s\n", kVelkarionVersion);
    return 0;
  }
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc > 1) {
    std::fprintf(stderr, "velkarion: unknown argument '%s'\n%s", argv[1], kUsage);
    return 2;
  }
  platform::SelectBackend(platform::Backend::Live);
  EntryRoutine();
}
