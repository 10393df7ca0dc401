// Where a chain of symlinks ends: the file a write through them reaches,
// so that a file replaced as a whole is that one and the links stay.
#pragma once

#include <string>

// `path` itself unless it is a symlink. The end need not exist: a dangling
// link names the file to make. Throws std::runtime_error naming `path` for
// a loop of links or one that cannot be read.
std::string FollowLinks(const std::string& path);
