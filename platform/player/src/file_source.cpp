#include "file_source.h"

#include <climits>

#include "module_player.h"
#include "xm_check.h"

namespace {

struct FileCallbacks {
  PlayerOpenCallback open;
  PlayerCloseCallback close;
  PlayerReadCallback read;
  PlayerSeekCallback seek;
  PlayerTellCallback tell;
};

FileCallbacks installed = {};

// libxmp reads `count` items of `itemSize` bytes and wants whole items back.
unsigned long ReadItems(void* buffer, unsigned long itemSize, unsigned long count, void* handle) {
  if (itemSize == 0 || count == 0) return 0;
  const unsigned long maxItems = INT_MAX / itemSize;
  const int bytes = static_cast<int>((count < maxItems ? count : maxItems) * itemSize);
  const int copied = installed.read(buffer, bytes, handle);
  return copied > 0 ? static_cast<unsigned long>(copied) / itemSize : 0;
}

// The seek modes of the callbacks are those of fseek (SEEK_SET, SEEK_CUR,
// SEEK_END are 0, 1, 2). Our callbacks report no failure, so neither do we.
int Seek(void* handle, long offset, int mode) {
  installed.seek(handle, static_cast<int>(offset), mode);
  return 0;
}

long Tell(void* handle) { return installed.tell(handle); }

}  // namespace

void PlayerInstallFileCallbacks(PlayerOpenCallback open, PlayerCloseCallback close, PlayerReadCallback read,
                                PlayerSeekCallback seek, PlayerTellCallback tell) {
  if (open && close && read && seek && tell)
    installed = {open, close, read, seek, tell};
  else
    installed = {};
}

namespace player {

bool FileCallbacksInstalled() { return installed.open != nullptr; }

int LoadThroughFileCallbacks(xmp_context context, const char* name) {
  void* handle = installed.open(name);
  if (!handle) return -1;
  // No close function for libxmp: we close the handle ourselves, exactly
  // once, whatever the load gave.
  const xmp_callbacks bridge = {ReadItems, Seek, Tell, nullptr};
  // The kit plays whole XM songs and nothing else (xm_check.h); libxmp
  // tries its XM loader first, so such a song is loaded as XM.
  const player::OpenFile file = {handle, installed.read, installed.seek, installed.tell};
  const int result =
      IsWholeXmSong(file) ? xmp_load_module_from_callbacks(context, handle, bridge) : -XMP_ERROR_FORMAT;
  installed.close(handle);
  return result;
}

}  // namespace player
