/*
 * Opens the output of a capture in one of three ways: "-" writes to standard output, an existing
 * path that is not a regular file is opened in place, and any other path is checked and then
 * staged beside the file its links lead to. Commit either commits the staged file or closes the
 * descriptor this object opened, reporting a failed close.
 */
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "link_target.h"
#include "output_paths.h"

namespace {

std::string InTemporaryDirectory(const std::string& name) {
  const char* directory = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp.
  return std::string(directory && *directory ? directory : "/tmp") + "/" + name;
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : name_(path) {
  if (path == "-") {
    name_ = "standard output";
    direct_ = STDOUT_FILENO;
    scratch_ = InTemporaryDirectory("velkarion-capture");
    return;
  }
  struct stat status {};
  // A path that does not exist yet, or one that names a regular file, falls through to staging
  // below.
  if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    direct_ = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (direct_ < 0) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    ownsDirect_ = true;
    scratch_ = InTemporaryDirectory("velkarion-capture");
    return;
  }
  const std::string target = FollowLinks(path);
  CheckWritableFile(target);
  staged_.emplace(target);
  scratch_ = target;
}

OutputFile::~OutputFile() {
  if (ownsDirect_ && direct_ >= 0) close(direct_);
}

void OutputFile::Commit() {
  if (staged_) {
    staged_->Commit();
  } else if (ownsDirect_) {
    const int descriptor = direct_;
    // Cleared before the close, so the destructor never closes the descriptor a second time, even
    // when the close fails and throws.
    direct_ = -1;
    if (close(descriptor) != 0) throw std::runtime_error("cannot write " + name_ + ": " + std::strerror(errno));
  }
}
