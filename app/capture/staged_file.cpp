#include "staged_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& path) {
  throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
}

// ".NAME.XXXXXX" beside NAME: hidden, and on the same file system, so the
// rename that completes it is atomic. A name too long for that is cut to
// fit the folder's limit, where mkstemp's six letters still keep it unique.
std::string TemporaryPattern(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const long longest = pathconf(directory.empty() ? "." : directory.c_str(), _PC_NAME_MAX);
  // The dot before the name, and the dot and six letters after it.
  const std::size_t room = static_cast<std::size_t>(longest > 0 ? longest : NAME_MAX) - 8;
  if (name.size() > room) {
    std::size_t cut = room;
    // Not inside a UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return directory + "." + name + ".XXXXXX";
}

}  // namespace

StagedFile::StagedFile(const std::string& path) : path_(path) {
  const std::string pattern = TemporaryPattern(path);
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  descriptor_ = mkostemp(name.data(), O_CLOEXEC);
  if (descriptor_ < 0) Fail(path);
  temporary_ = name.data();
}

StagedFile::~StagedFile() {
  if (descriptor_ >= 0) close(descriptor_);
  if (!committed_) unlink(temporary_.c_str());
}

// mkstemp makes the file private. Replacing a file, it takes that one's
// mode, owner and group; new, it gets the permissions any new file of the
// user would.
void StagedFile::TakeAttributes() {
  struct stat replaced {};
  if (stat(path_.c_str(), &replaced) != 0) {
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor_, 0666 & ~mask);
    return;
  }
  // Where only root could give it away, the file stays ours. A chown
  // clears the set-ID bits, so the mode comes after it, and those bits go
  // only with their owner.
  const bool sameOwner = fchown(descriptor_, replaced.st_uid, replaced.st_gid) == 0;
  fchmod(descriptor_, replaced.st_mode & (sameOwner ? 07777 : 0777));
}

void StagedFile::Commit() {
  TakeAttributes();
  const int descriptor = descriptor_;
  descriptor_ = -1;
  if (close(descriptor) != 0) Fail(path_);
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) Fail(path_);
  committed_ = true;
}
