// The cosine tables of the galaxy and the scroller: 2,048 entries to a turn
// plus a quarter turn more, so that an index below 2,048 plus 512 reads the
// cosine a quarter turn later (minus the sine) without wrapping.
#pragma once

#include <cstdint>

constexpr int kCosineTableSize = 2560;

// One radian in table steps: close to 2048 / 2pi, as a float.
constexpr float kStepsPerRadian = 325.9494f;

// The entry of step k: k is reduced through the low 11 bits of its two's
// complement, so -1 reads entry 2047.
inline std::uint32_t TableEntry(std::int32_t step) { return static_cast<std::uint32_t>(step) & 2047u; }
// The cosine at step k, and the entry a quarter turn later: minus the sine.
inline float CosineAt(const float* table, std::int32_t step) { return table[TableEntry(step)]; }
inline float MinusSineAt(const float* table, std::int32_t step) { return table[TableEntry(step) + 512]; }

// table[i] = float(cos(a)) × scale, with a = float(i) × 6.283184 / 2048 in
// single precision. 6.283184 is slightly below 2π, so entry 512 is slightly
// above 0 and not 0.
void FillCosineTable(float* table, float scale);
