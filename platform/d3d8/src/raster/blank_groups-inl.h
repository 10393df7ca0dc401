// Cut, blank groups: adding a black texel, or alpha-blending one of alpha
// 0, leaves a pixel as it is, and inside a texture's box there can still
// be wide blank stretches (the dark corners between a turned sprite's
// arms, holes in a pattern). Linear filtering reads a 2 x 2 footprint for
// each pixel; before it does, a byte per pixel tells whether any footprint
// of the group holds what the blending needs, and a group where none does
// is neither filtered, blended nor stored (a per-target header of
// simd_kernels.cpp).
#include <cstddef>
#include <cstdint>

#include "raster_types.h"
#include "simd_kernels.h"
#include "simd_lanes-inl.h"

// Per-target include guard, flipped with Highway's HWY_TARGET_TOGGLE.
#if defined(VELKARION_RASTER_BLANK_GROUPS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VELKARION_RASTER_BLANK_GROUPS_INL_H_
#undef VELKARION_RASTER_BLANK_GROUPS_INL_H_
#else
#define VELKARION_RASTER_BLANK_GROUPS_INL_H_
#endif

#include <hwy/highway.h>

#if HWY_TARGET != HWY_SCALAR
HWY_BEFORE_NAMESPACE();
namespace platform::d3d8 {
namespace HWY_NAMESPACE {

// The footprint content (raster_types.h) a group's pixels need for the
// blending to change them: kColourContent for adding, kAlphaContent for
// alpha blending; 0 where the cut does not apply (it is off, the blending
// replaces, or the pixels must still write depth).
inline std::uint8_t ContentNeeded(Blending blending, bool applies) {
  if (!applies || blending == Blending::Replace) return 0;
  return blending == Blending::Add ? kColourContent : kAlphaContent;
}

class BlankGroups {
 public:
  BlankGroups(const TextureView& texture, std::uint8_t needed)
      : content_(texture.footprintContent), needed_(needed) {}

  // No footprint whose top-left texel is at[i], one for each pixel of the
  // group, holds what is needed: the group can be left as it is.
  HWY_INLINE bool Blank(const std::int32_t* at) const {
    if (!needed_) return false;
    unsigned any = 0;
    for (std::size_t i = 0; i < hn::Lanes(DI32()); ++i) any |= content_[at[i]];
    return (any & needed_) == 0;
  }

 private:
  const std::uint8_t* content_;
  std::uint8_t needed_;
};

}  // namespace HWY_NAMESPACE
}  // namespace platform::d3d8
HWY_AFTER_NAMESPACE();
#endif  // HWY_TARGET != HWY_SCALAR

#endif  // per-target include guard
