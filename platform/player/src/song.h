// Inside the player: a loaded song and how it is mixed.
#pragma once

#include <cstdint>

#include <xmp.h>

struct PlayerSong {
  xmp_context context;
  bool started;  // xmp_start_player has run; xmp_end_player is owed
};

namespace player {

// Mixes the next `frames` stereo frames (interleaved 16-bit) of a started
// song, looping from its restart position without end. Runs in the mixing
// thread; nothing else touches the song meanwhile.
void MixSong(PlayerSong* song, std::int16_t* out, int frames);

// The order and row of the last tick mixed.
void SongPosition(PlayerSong* song, int* order, int* row);

}  // namespace player
