// The instruction sets the fast rasteriser may draw with, and the one it
// draws with: a setting of ours, the best the processor has unless the
// offline backend names another (d3d8_offline.h).
#pragma once

#include <cstdint>
#include <vector>

#include "triangle_kernels.h"

namespace platform::d3d8 {

// One instruction set the SIMD kernels were compiled for: Highway's bit
// for it (HWY_AVX2, ...) and its kernel chooser (simd_kernels.cpp), which
// gives null where the generic kernel draws.
struct SimdTarget {
  std::int64_t bit;
  TriangleKernel (*chooseKernel)(const DrawState& state);
};

// Every instruction set simd_kernels.cpp was compiled for, best first.
std::vector<SimdTarget> CompiledSimdTargets();

// The one the fast rasteriser draws with now.
const SimdTarget& DrawingSimdTarget();

}  // namespace platform::d3d8
