// A file written under a temporary name beside its final path and renamed
// to it only once complete, so the final path never holds a partial file:
// an interrupted or failed capture leaves nothing under it. Destroyed
// before Commit, it removes what was written. Errors throw
// std::runtime_error naming the path.
#pragma once

#include <string>

class StagedFile {
 public:
  // Creates the temporary file, empty, in the final path's directory: a
  // hidden name that fits wherever the final one does.
  explicit StagedFile(const std::string& path);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  const std::string& TemporaryPath() const { return temporary_; }
  // Open for reading and writing until Commit.
  int Descriptor() const { return descriptor_; }

  // Closes the file and gives it its final name, replacing any file there
  // (and so parting from that file's other hard links). It takes the
  // replaced file's mode, and its owner and group where those may be given.
  void Commit();

 private:
  void TakeAttributes();

  std::string path_;
  std::string temporary_;
  int descriptor_ = -1;
  bool committed_ = false;
};
