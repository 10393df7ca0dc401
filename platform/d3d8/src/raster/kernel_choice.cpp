// Which kernel draws a triangle, for every draw: the family of states the
// SIMD kernels serve is told here, and nowhere else.
#include "simd_kernels.h"
#include "triangle_kernels.h"

namespace platform::d3d8 {
namespace {

bool BlendingOf(const DrawState& s, Blending* blending) {
  if (!s.blend || (s.sourceBlend == BlendFactor::One && s.destinationBlend == BlendFactor::Zero)) {
    *blending = Blending::Replace;
  } else if (s.sourceBlend == BlendFactor::One && s.destinationBlend == BlendFactor::One) {
    *blending = Blending::Add;
  } else if (s.sourceBlend == BlendFactor::SourceAlpha && s.destinationBlend == BlendFactor::InverseSourceAlpha) {
    *blending = Blending::Alpha;
  } else {
    return false;
  }
  return true;
}

bool ModulatesTextureByDiffuse(StageOperation op, StageArgument a, StageArgument b) {
  return op == StageOperation::Modulate && a != b;
}

// The SIMD kernel for `s`, or null where the state is of no family the
// kernels serve or the instruction set has no vectors.
TriangleKernel SimdKernelFor(const DrawState& s) {
  Blending blending;
  if (!BlendingOf(s, &blending)) return nullptr;
  const SimdKernels& kernels = ChosenSimdKernels();
  if (!s.textured) return kernels.For(Texturing::None, blending, s.depthTest);
  if (!ModulatesTextureByDiffuse(s.colourOperation, s.colourArg1, s.colourArg2) ||
      !ModulatesTextureByDiffuse(s.alphaOperation, s.alphaArg1, s.alphaArg2) || !s.clampU || !s.clampV ||
      s.magnification != s.minification) {
    return nullptr;
  }
  return kernels.For(s.magnification == Filter::Point ? Texturing::Point : Texturing::Linear, blending, s.depthTest);
}

}  // namespace

KernelChoice ChooseKernels(const DrawState& state) {
  const TriangleKernel simd = SimdKernelFor(state);
  return {simd ? simd : DrawTriangleGeneric, DrawTriangleGeneric};
}

}  // namespace platform::d3d8
