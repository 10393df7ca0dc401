// The SIMD kernels (simd_kernels.cpp), one set for each instruction set,
// by the family of draw states each serves. kernel_choice.cpp tells which
// family a state belongs to.
#pragma once

#include <array>
#include <cstdint>

#include "triangle_kernels.h"

namespace platform::d3d8 {

enum class Texturing { None, Point, Linear };
// Add is ONE/ONE, Alpha SRCALPHA/INVSRCALPHA.
enum class Blending { Replace, Add, Alpha };

struct SimdKernels {
  using WithAndWithoutDepth = std::array<TriangleKernel, 2>;  // [depth test]
  using ByBlending = std::array<WithAndWithoutDepth, 3>;      // [Blending]

  std::int64_t target;  // Highway's bit of the instruction set
  // [Texturing][Blending][depth test]; all null where the instruction set
  // has no vectors.
  std::array<ByBlending, 3> byFamily;

  TriangleKernel For(Texturing texturing, Blending blending, bool depthTest) const {
    return byFamily[static_cast<int>(texturing)][static_cast<int>(blending)][depthTest ? 1 : 0];
  }
};

// The kernels of the chosen instruction set (simd_target.h).
const SimdKernels& ChosenSimdKernels();

}  // namespace platform::d3d8
