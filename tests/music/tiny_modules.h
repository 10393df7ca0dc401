// Tiny tracker modules made byte by byte for the player's tests and the
// fuzzing corpus: one empty pattern each, no instruments, so every field
// that matters is in plain sight. All numbers little-endian unless said.
#pragma once

#include <string>
#include <vector>

using ModuleBytes = std::vector<unsigned char>;

// An FT2 Extended Module, format 0x0104: 2 channels, one order playing one
// pattern of 4 empty rows, the given initial tempo (ticks a row) and BPM,
// and the tracker name of its header.
ModuleBytes TinyXm(int tempo, int bpm, const std::string& tracker = "FastTracker v2.00");

// Modules of other formats that libxmp loads and plays.
ModuleBytes TinyS3m();          // Scream Tracker 3: 2 channels, one pattern
ModuleBytes TinyDigiBooster();  // DIGI Booster 1.6: 4 channels, one pattern

// A DIGI Booster module that libxmp 4.5 loads and then mixes forever: no
// channels, and two orders, the first naming a pattern that is not there.
// Every tick libxmp renders of it is empty and reports BPM 0, so
// xmp_play_buffer, which asks for ticks until its buffer is full, never
// returns. Found by fuzzing.
ModuleBytes DigiBoosterMixedForever();
