#include "link_target.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {
// The kernel's own limit on links in one path (ELOOP).
constexpr int kMaxLinks = 40;
}  // namespace

std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int link = 0; link <= kMaxLinks; ++link) {
    struct stat status {};
    // Missing, or not to be looked at: the write that follows says why.
    if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
    char target[PATH_MAX];
    const ssize_t length = readlink(current.c_str(), target, sizeof target);
    if (length < 0 || length == sizeof target) {
      const int error = length < 0 ? errno : ENAMETOOLONG;
      throw std::runtime_error("cannot follow " + current + ": " + std::strerror(error));
    }
    std::string next(target, static_cast<std::size_t>(length));
    // A relative target is relative to the link's own folder.
    const std::size_t slash = current.rfind('/');
    if (next[0] != '/' && slash != std::string::npos) next = current.substr(0, slash + 1) + next;
    current = next;
  }
  throw std::runtime_error("cannot write " + path + ": " + std::strerror(ELOOP));
}
