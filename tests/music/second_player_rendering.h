// The same song rendered by a second XM player, libopenmpt, at its own
// default settings (interpolation, ramping, stereo separation) but for
// dither, into the same kind of Rendering as libxmp's, so every measure
// reads both alike.
#pragma once

#include <set>
#include <span>

#include "song_rendering.h"

namespace song {

// The first pass and the restart into order 1, up to the start of order 2,
// a tick (20 ms at the song's 125 BPM) at a time. `heard` as for libxmp.
Rendering RenderWithLibopenmpt(const std::set<int>& heard = {}, std::span<const unsigned char> module = EmbeddedSong());

}  // namespace song
