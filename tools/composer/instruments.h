// The soundtrack's instrument set: fourteen synthesised sounds, then ten
// silent slots whose names carry the module's notes, as trackers do.
#pragma once

#include <cstdint>
#include <vector>

#include "xm_module.h"

namespace composer {

// Instrument numbers as the patterns use them (1-based, as in the file).
enum Instrument : std::uint8_t {
  kKick = 1,
  kSnare,
  kClap,
  kClosedHat,
  kCymbal,  // crash at C-4, open hat higher up, riser with a slide
  kTom,
  kBass,
  kSubBass,
  kLead,
  kSoftLead,  // echoes and harmony lines
  kPluck,     // arpeggios
  kBell,
  kPadMinor,  // a whole minor chord: root, third, fifth, octave
  kPadMajor,  // the same for major chords
};

// The volume (0..64) a note of the instrument starts at unless the volume
// column says otherwise.
int SampleVolume(Instrument instrument);

std::vector<XmInstrument> MakeInstruments();

}  // namespace composer
