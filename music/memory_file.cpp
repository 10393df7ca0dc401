// The module source: the embedded song read from memory through a small
// handle per open.
#include <cstring>

#include "assets.h"
#include "music.h"
#include "runtime.h"

void* MemoryFileOpen(const char*) {
  auto* file = static_cast<MemoryFile*>(AllocateBlock(sizeof(MemoryFile)));
  file->size = static_cast<std::int32_t>(SongModuleSize);
  file->position = 0;
  file->data = SongModule;
  return file;
}

void MemoryFileClose(void* handle) { ReleaseBlock(handle); }

int MemoryFileRead(void* buffer, int count, void* handle) {
  auto* file = static_cast<MemoryFile*>(handle);
  // Compared as what is left, so a huge count cannot overflow past the end;
  // a negative one copies nothing rather than moving the position back.
  const std::int32_t left = file->size - file->position;
  if (count < 0) count = 0;
  if (count >= left) count = left;
  std::memcpy(buffer, file->data + file->position, static_cast<std::size_t>(count));
  file->position += count;
  return count;
}

void MemoryFileSeek(void* handle, int offset, int mode) {
  auto* file = static_cast<MemoryFile*>(handle);
  // Worked out in 64 bits, so no offset can wrap the position around.
  std::int64_t position = file->position;
  switch (mode & 0xFF) {
    case 0: position = offset; break;
    case 1: position += offset; break;
    case 2: position = std::int64_t{file->size} + offset; break;
    default: break;
  }
  // Below 0 a later read would copy from before the module.
  if (position < 0) position = 0;
  if (position > file->size) position = file->size;
  file->position = static_cast<std::int32_t>(position);
}

int MemoryFileTell(void* handle) { return static_cast<MemoryFile*>(handle)->position; }
