// The file a soundtrack or a video ends in. "-" is standard output. A path
// to anything but a regular file (a device such as /dev/null, a FIFO) is
// opened and written in place, as such a thing cannot be replaced. Any
// other path is staged (staged_file.h) beside the file its symlinks lead
// to, which it replaces once complete, the links kept. Errors throw
// std::runtime_error naming the output.
#pragma once

#include <optional>
#include <string>

#include "staged_file.h"

class OutputFile {
 public:
  // Opening a FIFO waits for its reader (a signal cuts that short).
  explicit OutputFile(const std::string& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The path, or "standard output".
  const std::string& Name() const { return name_; }
  // Open for writing until Commit.
  int Descriptor() const { return staged_ ? staged_->Descriptor() : direct_; }
  // The staged file, which a writer may also open by its name and seek
  // in; none for an output written in place, which takes bytes in order.
  const StagedFile* Staged() const { return staged_ ? &*staged_ : nullptr; }
  // A path whose folder takes the scratch files of a writer: the staged
  // file's own, or the temporary directory for an output written in place.
  const std::string& ScratchBeside() const { return scratch_; }

  void Commit();

 private:
  std::string name_;
  std::string scratch_;
  std::optional<StagedFile> staged_;
  int direct_ = -1;
  bool ownsDirect_ = false;
};
