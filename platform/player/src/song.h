// Inside the player: a loaded song and how it is mixed.
#pragma once

#include <xmp.h>

struct PlayerSong {
  xmp_context context;
  bool started;  // xmp_start_player has run; xmp_end_player is owed
  // What the mix has not taken yet of the last tick libxmp rendered: it
  // lies in libxmp's own buffer until the next tick is rendered.
  const unsigned char* tickLeft;
  int tickLeftBytes;
};

namespace player {

// The order and row of the last tick mixed.
void SongPosition(PlayerSong* song, int* order, int* row);

}  // namespace player
