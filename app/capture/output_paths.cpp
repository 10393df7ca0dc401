/*
 * Fails early on output paths, throwing a message that holds the path and the text for errno.
 */
#include "output_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {
[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}
}  // namespace

void PrepareFramesDirectory(const std::string& path) {
  // An existing entry is accepted here; the stat below then checks that it is a directory.
  if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) Fail("cannot make the directory", path);
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) Fail("cannot use", path);
  if (!S_ISDIR(status.st_mode)) throw std::runtime_error(path + " is not a directory");
  if (access(path.c_str(), W_OK | X_OK) != 0) Fail("cannot write in", path);
}

void CheckWritableFile(const std::string& path) {
  // O_EXCL probes by creating the file. If that succeeds, the path was new and the probe is
  // removed again. EEXIST means an existing file, which is then opened for writing without
  // truncating it.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) {
    close(fd);
    unlink(path.c_str());
    return;
  }
  if (errno == EEXIST) fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot write", path);
  close(fd);
}
