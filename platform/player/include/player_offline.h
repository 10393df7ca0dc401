// Controls of the module player's offline backend, for the capture tool and
// tests (after platform::SelectBackend(platform::Backend::Offline)).
//
// Offline there is no sound device. While the output is open, every
// presented frame renders the audio of the time the offline clock moved by
// (the performance counter of windows.h): the playing song's mix, or
// silence when none plays. The samples go to the music sink as they are
// rendered, in pieces of at most a few thousand, and are kept nowhere, so a
// run of any length holds the same memory; with no sink they are dropped
// (the song still moves on).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace offline {

// While set, PlayerInitOutput fails as when no sound device exists.
void FailPlayerOutput(bool fail);

// Receives every piece of rendered music: `count` samples, interleaved
// 16-bit stereo at the rate given to PlayerInitOutput, valid only during
// the call. Called from inside Present or RenderMusicSeconds. An empty
// function (the default) drops the music.
using MusicSink = std::function<void(const std::int16_t* samples, std::size_t count)>;
void SetMusicSink(MusicSink sink);

// Whether a song has played on the output since the output was last
// opened: false when it never opened (no sound device, FailPlayerOutput)
// or no song was started on it. It stays readable after the output is
// closed, until the output opens again.
bool SongPlayed();

// Renders `seconds` of the playing song (or silence) straight into the
// sink, independent of frames. Does nothing when the output is closed.
void RenderMusicSeconds(double seconds);

// Where the playing song is: the order and row of the last tick rendered.
// Both -1 when no song plays.
struct SongPosition {
  int order;
  int row;
};
SongPosition PlayingPosition();

}  // namespace offline
