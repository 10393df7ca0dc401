// The program's one source of pseudo-random numbers and the two
// distributions the galaxy places its stars with.
//
// rand15 is MT19937 in the form of its first publication (1998), including
// that publication's seeding (each state word 69069 times the one before).
// Nobody seeds it: the first draw seeds it with 4357, so every run draws the
// same sequence. One global generator, main thread only, not reentrant;
// all draws happen while the effects initialise (galaxy first, then the
// scroller's backdrop).
#pragma once

#include <cstdint>

// The low 15 bits of the next tempered MT19937 output: 0..32767.
int rand15();

// Fills the state from `seed` (each word 69069 times the one before,
// modulo 2^32) and makes the next draw regenerate it. Only rand15 calls
// it, with 4357.
void SeedRand15(std::uint32_t seed);

// One draw each. u = float(rand15()) / 32767 below.
//
// RandomRamp: x * (1 - sqrt(1 - u)) computed as x - sqrt(x*x - 2*u*(x*x/2)),
// in [0, x]; the density falls in a straight line to 0 at x. u = 0 gives 0,
// u = 1 gives exactly x.
float RandomRamp(float x);
// RandomCauchy: (x / 6) * tan(u * atan 6), in [0, x): a Cauchy distribution
// of scale x / 6 cut off at x. u = 1 gives just below x.
float RandomCauchy(float x);
