// Runtime services the program supplies itself: zero-filled memory blocks
// from the process heap, rounded float-to-integer conversion, and the
// trigonometric and square root functions.
//
// A memory block is one heap allocation of size + 32 bytes, zero-filled;
// the caller holds the address 16 bytes in. Every object, array, list node
// and text copy of the program is such a block, and constructors rely on
// the zeros. Release with ReleaseBlock (never with none).
//
// RoundToInt rounds to nearest, ties to even (the default rounding mode,
// which the program never changes): 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
// Callers use the low 32 bits as a signed 32-bit integer.
//
// Sine, Cosine, Tangent and SquareRoot take a double and return a double;
// every caller stores the result as a float at once, so a float argument is
// taken exactly and the result rounded once to single precision.
#pragma once

#include <cstddef>
#include <cstdint>

void* AllocateBlock(std::size_t size);
int ReleaseBlock(void* block);

std::int64_t RoundToInt(double value);

double Sine(double radians);
double Cosine(double radians);
double Tangent(double radians);
double SquareRoot(double value);
