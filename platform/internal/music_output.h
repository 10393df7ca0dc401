// Shared inside the platform layer: the module player's sound output, which
// each backend brings (platform/backend/ says which build has which), and
// the one call through which an output takes the song's sound.
#pragma once

#include <cstdint>
#include <memory>

struct PlayerSong;

namespace player {

// One open output. `Play` makes it mix `song` from now on, in place of any
// other: false when it cannot (no thread to mix in), and nothing plays.
// `Stop` ends the mixing: true once the output no longer touches the
// song it played, false when its mixing thread would not let go in time and
// keeps the song for good. Destroying it closes it, in any case.
class Output {
 public:
  virtual ~Output() = default;
  virtual bool Play(PlayerSong* song) = 0;
  virtual bool Stop() = 0;
};

// Mixes the next `frames` stereo frames (interleaved 16-bit) of a started
// song, looping from its restart position without end. Runs in the mixing
// thread; nothing else touches the song meanwhile. A tick that fails or
// yields no sound ends the call, the rest of it silent: each call does a
// bounded amount of work, whatever the song.
void MixSong(PlayerSong* song, std::int16_t* out, int frames);

}  // namespace player
