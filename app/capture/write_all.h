// A whole buffer written to a descriptor, as one write may take only part
// of it (a pipe, a signal). A signal that ends the capture (interruption.h)
// cuts it short by throwing Interrupted: a write blocked on a pipe nobody
// reads returns then, with or without part of the bytes taken.
#pragma once

#include <cstddef>

// 0 once every byte is written, or the errno of the write that failed
// (ENOSPC for one that took nothing).
int WriteAll(int descriptor, const void* bytes, std::size_t size);
