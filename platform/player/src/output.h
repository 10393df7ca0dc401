// Inside the player: the sound output, live (SDL2 device), offline (in step
// with presented frames) or Windows wave-out, and which song it mixes.
#pragma once

#include <memory>

struct PlayerSong;

namespace player {

// One open output. `Play` makes it mix `song` from now on, in place of any
// other. `Stop` ends the mixing: true once the output no longer touches the
// song it played, false when its mixing thread would not let go in time and
// keeps the song for good. Destroying it closes it, in any case.
class Output {
 public:
  virtual ~Output() = default;
  virtual void Play(PlayerSong* song) = 0;
  virtual bool Stop() = 0;
};

// An output opened at `mixRate`, or null when it cannot open.
std::unique_ptr<Output> CreateLiveOutput(int mixRate);
std::unique_ptr<Output> CreateOfflineOutput(int mixRate);

// The output for the backend the process picked (on Windows, the one there
// is: wave-out).
std::unique_ptr<Output> CreateOutput(int mixRate);

// The rate of the open output, or 0 when it is closed.
int OutputRate();

// Hands a started song to the open output.
void StartPlaying(PlayerSong* song);
// Takes the song off the output if it is the one playing: false when the
// output's mixing thread keeps it, and it must then never be released.
bool StopPlaying(PlayerSong* song);

}  // namespace player
