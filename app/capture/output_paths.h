// Checks made before a capture starts, so that a path that cannot be
// written fails at once instead of after minutes of rendering. Each
// throws std::runtime_error with a message naming the path.
#pragma once

#include <string>

// The directory exists afterwards (made if missing, one level) and files
// can be created in it.
void PrepareFramesDirectory(const std::string& path);
// The file can be opened for writing; one that did not exist is not left
// behind.
void CheckWritableFile(const std::string& path);
