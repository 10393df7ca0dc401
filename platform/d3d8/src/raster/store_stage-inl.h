// Store stage: a group's colours back into the target's row (a
// per-target header of simd_kernels.cpp).
#include <cstdint>

#include "simd_lanes-inl.h"

// Per-target include guard, flipped with Highway's HWY_TARGET_TOGGLE.
#if defined(VELKARION_RASTER_STORE_STAGE_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VELKARION_RASTER_STORE_STAGE_INL_H_
#undef VELKARION_RASTER_STORE_STAGE_INL_H_
#else
#define VELKARION_RASTER_STORE_STAGE_INL_H_
#endif

#include <hwy/highway.h>

#if HWY_TARGET != HWY_SCALAR
HWY_BEFORE_NAMESPACE();
namespace platform::d3d8 {
namespace HWY_NAMESPACE {

// The group's colours back into the row, opaque, only where `write`
// holds (the span's pixels that passed the depth test); `allWritten` when
// that is the whole vector.
HWY_INLINE void Store(const Group& g, V32 out, V32 destination, M32 write, bool allWritten, std::uint32_t* pixels) {
  const D32 d;
  out = hn::Or(out, hn::Set(d, 0xFF000000u));
  if (allWritten) {
    hn::StoreU(out, d, pixels);
  } else if (g.whole) {
    hn::StoreU(hn::IfThenElse(write, out, destination), d, pixels);
  } else {
    hn::BlendedStore(out, write, d, pixels);
  }
}

}  // namespace HWY_NAMESPACE
}  // namespace platform::d3d8
HWY_AFTER_NAMESPACE();
#endif  // HWY_TARGET != HWY_SCALAR

#endif  // per-target include guard
