// The soundtrack's instrument set: sixteen synthesised sounds, then eight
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
  kTom,
  kClosedHat,
  kOpenHat,  // a one-shot, cut short by the next closed hat on its channel
  kCrash,    // a one-shot of a second and more
  kRiser,    // a noise loop for rising sweeps
  kBass,
  kLead,     // its pulse width breathes as it loops
  kCounter,  // the answering voice: bright at the attack, then a soft triangle
  kPluck,    // arpeggios: a pulse whose brightness falls
  kBell,
  kPadMinor,  // a whole minor chord: root, third, fifth, octave
  kPadMajor,  // the same for major chords
  kLeadEcho,  // the lead, darker, for its delayed copy
};

// The volume (0..64) a note of the instrument starts at unless the volume
// column says otherwise.
int SampleVolume(Instrument instrument);

std::vector<XmInstrument> MakeInstruments();

}  // namespace composer
