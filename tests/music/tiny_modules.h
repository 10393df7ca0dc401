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
