#include "write_all.h"

#include <unistd.h>

#include <cerrno>

#include "interruption.h"

int WriteAll(int descriptor, const void* bytes, std::size_t size) {
  const char* next = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t written = write(descriptor, next, size);
    if (written < 0 && errno != EINTR) return errno;
    if (written == 0) return ENOSPC;
    if (written > 0) {
      next += written;
      size -= static_cast<std::size_t>(written);
    }
    // Only a signal or a full pipe stops a write short; the next one would wait.
    if (size > 0) ThrowIfInterrupted();
  }
  return 0;
}
