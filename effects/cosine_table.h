// The cosine tables of the galaxy and the scroller: 2,048 entries to a turn
// plus a quarter turn more, so that an index below 2,048 plus 512 reads the
// cosine a quarter turn later (minus the sine) without wrapping.
#pragma once

constexpr int kCosineTableSize = 2560;

// table[i] = float(cos(a)) × scale, with a = float(i) × 6.283184 / 2048 in
// single precision. 6.283184 is slightly below 2π, so entry 512 is slightly
// above 0 and not 0.
void FillCosineTable(float* table, float scale);
