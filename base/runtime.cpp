#include "runtime.h"

#include <windows.h>

#include <cmath>

namespace {
// Guard bytes on either side of the usable region; never read or written.
constexpr std::size_t kLead = 16;
constexpr std::size_t kTail = 16;
}  // namespace

void* AllocateBlock(std::size_t size) {
  auto* block = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size + kLead + kTail));
  return block + kLead;
}

int ReleaseBlock(void* block) {
  return HeapFree(GetProcessHeap(), 0, static_cast<BYTE*>(block) - kLead);
}

std::int64_t RoundToInt(double value) {
  // llrint uses the current rounding mode: to nearest, ties to even.
  return std::llrint(value);
}

double Sine(double radians) { return std::sin(radians); }
double Cosine(double radians) { return std::cos(radians); }
double Tangent(double radians) { return std::tan(radians); }
double SquareRoot(double value) { return std::sqrt(value); }
