// Inside the player: a loaded song and how it is mixed.
#pragma once

#include <cstdint>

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

// Mixes the next `frames` stereo frames (interleaved 16-bit) of a started
// song, looping from its restart position without end. Runs in the mixing
// thread; nothing else touches the song meanwhile. A tick that fails or
// yields no sound ends the call, the rest of it silent: each call does a
// bounded amount of work, whatever the song.
void MixSong(PlayerSong* song, std::int16_t* out, int frames);

// The order and row of the last tick mixed.
void SongPosition(PlayerSong* song, int* order, int* row);

}  // namespace player
