// Inside the player: the one open output, on the backend the process
// picked, and which song it mixes.
#pragma once

struct PlayerSong;

namespace player {

// The rate of the open output, or 0 when it is closed.
int OutputRate();

// Hands a started song to the open output: false when it cannot play it.
bool StartPlaying(PlayerSong* song);
// Takes the song off the output if it is the one playing: false when the
// output's mixing thread keeps it, and it must then never be released.
bool StopPlaying(PlayerSong* song);

}  // namespace player
