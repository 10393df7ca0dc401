// Inside the player: whether a module is a whole FastTracker 2 XM song,
// checked before libxmp sees it. libxmp 4.5 loads far more than that and
// trusts what it loads: modules of other formats can make it mix forever,
// and a cut-off or self-contradicting XM can make it read outside its own
// buffers while it plays.
#pragma once

#include "module_player.h"

namespace player {

// One open file, read through the installed callbacks.
struct OpenFile {
  void* handle;
  PlayerReadCallback read;
  PlayerSeekCallback seek;
  PlayerTellCallback tell;
};

// True when the file holds an XM song of format 0x0104 (FT2's) with the
// ranges FT2 keeps (1 to 256 orders naming stored patterns, 1 to 64
// channels, tempo 1 to 31, BPM 32 to 255, 1 to 256 rows a pattern, up to
// 128 instruments of up to 16 samples) and every part its headers promise
// lies within the file. Seeks only from the start, never past the end it
// finds; leaves the position at the start.
bool IsWholeXmSong(const OpenFile& file);

}  // namespace player
