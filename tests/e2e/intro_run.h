// What the end-to-end tests of velkarion share: the environment it starts
// in, and waiting for what it does.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <functional>
#include <string>
#include <vector>

// SDL's disk audio driver writes what the intro plays to `audioFile`; with
// an audio driver that does not exist the intro has no sound device.
inline std::vector<std::string> IntroEnvironment(const std::string& display, const std::string& audioFile,
                                                 const std::string& audioDriver = "disk") {
  std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "HOME=/tmp", "SDL_AUDIODRIVER=" + audioDriver,
                                          "SDL_DISKAUDIOFILE=" + audioFile};
  if (!display.empty()) environment.push_back("DISPLAY=" + display);
  return environment;
}

// Polls `condition` every 50 ms for up to `seconds`.
inline bool WaitFor(double seconds, const std::function<bool()>& condition) {
  for (int tries = static_cast<int>(seconds * 20); tries > 0; --tries) {
    if (condition()) return true;
    usleep(50'000);
  }
  return condition();
}

// The processes whose parent is `parent`, from /proc/<pid>/stat ("pid
// (name) state ppid ...").
inline std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) continue;
    char state = 0;
    pid_t ppid = 0;
    if (std::sscanf(line.c_str() + nameEnd + 1, " %c %d", &state, &ppid) == 2 && ppid == parent)
      children.push_back(std::stoi(line));
  }
  return children;
}
