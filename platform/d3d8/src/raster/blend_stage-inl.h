// Blend stage: a group's new colours from the shaded source and what the
// target holds, for the blendings the kernels serve (a per-target header
// of simd_kernels.cpp).
#include "simd_kernels.h"
#include "simd_lanes-inl.h"
#include "shade_stage-inl.h"

// Per-target include guard, flipped with Highway's HWY_TARGET_TOGGLE.
#if defined(VELKARION_RASTER_BLEND_STAGE_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VELKARION_RASTER_BLEND_STAGE_INL_H_
#undef VELKARION_RASTER_BLEND_STAGE_INL_H_
#else
#define VELKARION_RASTER_BLEND_STAGE_INL_H_
#endif

#include <hwy/highway.h>

#if HWY_TARGET != HWY_SCALAR
HWY_BEFORE_NAMESPACE();
namespace platform::d3d8 {
namespace HWY_NAMESPACE {

// source * alpha + destination * (255 - alpha), divided by 255.
inline V32 BlendByAlpha(const Channels& source, V32 destination) {
  const Channels d = Split(destination);
  const V16 alpha = AlphaOf(source);
  const V16 inverse = hn::Sub(hn::Set(D16(), 255), alpha);
  return Join({Divide255(hn::Add(hn::Mul(source.even, alpha), hn::Mul(d.even, inverse))),
               Divide255(hn::Add(hn::Mul(source.odd, alpha), hn::Mul(d.odd, inverse)))});
}

inline V32 AddSaturated(V32 a, V32 b) {
  const D8 d8;
  return hn::BitCast(D32(), hn::SaturatedAdd(hn::BitCast(d8, a), hn::BitCast(d8, b)));
}

// The group's new colours from the shaded source and what the target
// holds.
template <Blending kBlending>
HWY_INLINE V32 Blend(const Channels& source, V32 destination) {
  if constexpr (kBlending == Blending::Alpha) return BlendByAlpha(source, destination);
  if constexpr (kBlending == Blending::Add) return AddSaturated(Join(source), destination);
  return Join(source);
}

// The same for an untextured draw, whose source is the row's colour.
template <Blending kBlending>
HWY_INLINE V32 BlendDiffuse(const RowColour& colour, V32 destination) {
  if constexpr (kBlending == Blending::Alpha) {
    const Channels d = Split(destination);
    return Join({Divide255(hn::Add(colour.sourceTimesAlpha.even, hn::Mul(d.even, colour.inverseAlpha))),
                 Divide255(hn::Add(colour.sourceTimesAlpha.odd, hn::Mul(d.odd, colour.inverseAlpha)))});
  }
  const V32 source = hn::Set(D32(), colour.bytes);
  if constexpr (kBlending == Blending::Add) return AddSaturated(source, destination);
  return source;
}

}  // namespace HWY_NAMESPACE
}  // namespace platform::d3d8
HWY_AFTER_NAMESPACE();
#endif  // HWY_TARGET != HWY_SCALAR

#endif  // per-target include guard
