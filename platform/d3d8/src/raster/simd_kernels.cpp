// The fast rasteriser's SIMD kernels: one source, compiled by Highway for
// every instruction set it targets (AVX-512, AVX2, SSE4 and SSSE3 on
// x86-64, NEON on ARM64, SIMD128 on WebAssembly). Each instruction set
// gives one table of kernels (simd_kernels.h), one for each family of
// states they serve: colour constant along each row (flat shading, or
// Gouraud fading only downwards), stage 0 modulating texture by diffuse in
// colour and alpha (or no texture), clamped addressing with one filter,
// blending replace, add (ONE/ONE) or alpha (SRCALPHA/INVSRCALPHA), with or
// without a depth test. Every value follows pixel_math.h to the bit.
// kernel_choice.cpp chooses among them; the stages are in the per-target
// headers (*-inl.h), which Highway's re-inclusion below compiles once for
// each instruction set.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "simd_kernels.cpp"
#include <hwy/foreach_target.h>  // must come before highway.h
#include <hwy/highway.h>

#include "simd_kernels.h"
#include "simd_target.h"
#include "span_kernel-inl.h"

HWY_BEFORE_NAMESPACE();
namespace platform::d3d8 {
namespace HWY_NAMESPACE {

#if HWY_TARGET == HWY_SCALAR
// One lane, one pixel, no halves to split it into: the generic kernel draws.
constexpr SimdKernels kKernels{HWY_TARGET, {}};
#else
template <Texturing kTexturing, Blending kBlending>
constexpr SimdKernels::WithAndWithoutDepth ForDepth() {
  return {DrawTriangle<kTexturing, kBlending, false>, DrawTriangle<kTexturing, kBlending, true>};
}

template <Texturing kTexturing>
constexpr SimdKernels::ByBlending ForBlending() {
  return {ForDepth<kTexturing, Blending::Replace>(), ForDepth<kTexturing, Blending::Add>(),
          ForDepth<kTexturing, Blending::Alpha>()};
}

constexpr SimdKernels kKernels{
    HWY_TARGET, {ForBlending<Texturing::None>(), ForBlending<Texturing::Point>(), ForBlending<Texturing::Linear>()}};
#endif

}  // namespace HWY_NAMESPACE
}  // namespace platform::d3d8
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace platform::d3d8 {
namespace {

constexpr const SimdKernels* kListed[] = {HWY_CHOOSE_TARGET_LIST(kKernels), HWY_CHOOSE_FALLBACK(kKernels)};
constexpr PerTarget<SimdKernels> kPerTarget(kListed);

}  // namespace

const SimdKernels& ChosenSimdKernels() { return kPerTarget.Chosen(); }

}  // namespace platform::d3d8
#endif  // HWY_ONCE
