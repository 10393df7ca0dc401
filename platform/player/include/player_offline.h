// Controls of the module player's offline backend, for the capture tool and
// tests (after platform::SelectBackend(platform::Backend::Offline)).
//
// Offline there is no sound device. While the output is open, every
// presented frame renders the audio of the time the offline clock moved by
// (the performance counter of windows.h): the playing song's mix, or
// silence when none plays. The samples collect in a sink, interleaved
// 16-bit stereo at the rate given to PlayerInitOutput; they stay readable
// after the output is closed, until it is opened again.
#pragma once

#include <cstdint>
#include <vector>

namespace offline {

// While set, PlayerInitOutput fails as when no sound device exists.
void FailPlayerOutput(bool fail);

// Everything rendered since the output was last opened.
const std::vector<std::int16_t>& RenderedMusic();

// Whether a song has played on the output since the output was last
// opened: false when it never opened (no sound device, FailPlayerOutput)
// or no song was started on it. Like the rendered music it stays readable
// after the output is closed, until the output opens again.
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
