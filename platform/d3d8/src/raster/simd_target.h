// The instruction set every SIMD routine of the device runs on: the fast
// rasteriser's kernels and the live window's scaling. Highway only detects
// what the processor has; the choice is ours and made here alone, the best
// the processor has unless the offline backend names another
// (d3d8_offline.h), so nothing but this setting steers a routine.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace platform::d3d8 {

// Highway's bit (HWY_AVX2, ...) of the instruction set SIMD routines run
// on now.
std::int64_t ChosenSimdTarget();

// A SIMD source's entries, one for each instruction set it was compiled
// for, found by the chosen one. `listed` is Highway's list of them,
// {HWY_CHOOSE_TARGET_LIST(entry), HWY_CHOOSE_FALLBACK(entry)}: null where
// an instruction set was not compiled, and each entry's `target` is
// Highway's bit of its own. Every SIMD source of the device is compiled
// for the same instruction sets (HWY_TARGETS), among which the choice is
// made, so the chosen one always has its entry.
template <class Entry>
class PerTarget {
 public:
  template <std::size_t N>
  constexpr explicit PerTarget(const Entry* const (&listed)[N]) {
    for (const Entry* entry : listed) {
      if (entry) byBit_[Bit(entry->target)] = entry;
    }
  }

  const Entry& Chosen() const { return *byBit_[Bit(ChosenSimdTarget())]; }

 private:
  static constexpr int Bit(std::int64_t target) { return std::countr_zero(static_cast<std::uint64_t>(target)); }

  std::array<const Entry*, 64> byBit_{};
};

}  // namespace platform::d3d8
