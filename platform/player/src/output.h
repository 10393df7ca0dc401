// Inside the player: the sound output, live (SDL2 device) or offline (in
// step with presented frames), and which song it mixes.
#pragma once

struct PlayerSong;

namespace player {

// One backend of the output. `play` makes the output mix `song` from now
// on, in place of any other; after `stop` returns, the output no longer
// touches the song it played.
struct OutputBackend {
  bool (*open)(int mixRate);
  void (*play)(PlayerSong* song);
  void (*stop)();
  void (*close)();
};

extern const OutputBackend liveOutput;
extern const OutputBackend offlineOutput;

// The rate of the open output, or 0 when it is closed.
int OutputRate();

// Hands a started song to the open output.
void StartPlaying(PlayerSong* song);
// Takes the song off the output if it is the one playing.
void StopPlaying(PlayerSong* song);

}  // namespace player
