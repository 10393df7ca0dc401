// What every SIMD stage works in: vectors of pixels and the channel
// arithmetic of pixel_math.h on them, compiled once per instruction set
// (Highway's per-target header: included from simd_kernels.cpp for each).
//
// A vector holds one pixel per 32-bit lane. Channel arithmetic runs in the
// two 16-bit halves of each lane: "even" holds blue and red, "odd" green
// and alpha, so no value ever leaves its pixel's lane and no target needs
// a shuffle. Highway's scalar fallback has no halves to split a lane into:
// these headers hold nothing for it, and the generic kernel draws there.
//
// Structs holding vectors are value-initialised ({}): with Highway 1.0.3,
// GCC cannot inline a vector's implicit constructor into NEON code
// otherwise.
#include <cstddef>
#include <cstdint>
#include <cstring>

// Per-target include guard, flipped with Highway's HWY_TARGET_TOGGLE.
#if defined(VELKARION_RASTER_SIMD_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VELKARION_RASTER_SIMD_LANES_INL_H_
#undef VELKARION_RASTER_SIMD_LANES_INL_H_
#else
#define VELKARION_RASTER_SIMD_LANES_INL_H_
#endif

#include <hwy/highway.h>

#if HWY_TARGET != HWY_SCALAR
HWY_BEFORE_NAMESPACE();
namespace platform::d3d8 {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// At most eight pixels a vector: short spans (a small sprite's are about
// 13 pixels) leave more lanes of sixteen-pixel groups idle, and AVX-512
// drew a recorded frame of many small sprites 10% slower with them.
using D32 = hn::CappedTag<std::uint32_t, 8>;
using DI32 = hn::RebindToSigned<D32>;
using DF = hn::RebindToFloat<D32>;
using D16 = hn::Repartition<std::uint16_t, D32>;
using D8 = hn::Repartition<std::uint8_t, D32>;
using V32 = hn::Vec<D32>;
using VI32 = hn::Vec<DI32>;
using VF = hn::Vec<DF>;
using V16 = hn::Vec<D16>;
using M32 = hn::Mask<D32>;

// The first `count` values at `p` (fewer than a vector; any alignment), the
// other lanes zero. Highway 1.0.3's MaskedLoad reads a whole aligned vector
// on SSE4 and SSSE3: a misaligned load, and one past the end of the row.
template <class D, typename T>
hn::Vec<D> LoadFirst(D d, const T* p, int count) {
  HWY_ALIGN T lanes[hn::MaxLanes(D())] = {};
  std::memcpy(lanes, p, static_cast<std::size_t>(count) * sizeof(T));
  return hn::Load(d, lanes);
}

// One group of pixels on a span's row: the vector starting at column `x`.
// Within the row a whole vector is read and written back, the pixels
// outside the span unchanged: no other thread draws on this row.
struct Group {
  int x;
  int count;   // pixels of the span in the group (all lanes when at least the vector)
  bool whole;  // the whole vector lies within the row
  M32 inside;  // the span's pixels
};

// Channels of a vector of pixels as 16-bit values 0..255.
struct Channels {
  V16 even;  // blue, red
  V16 odd;   // green, alpha
};

inline Channels Split(V32 pixels) {
  const D16 d16;
  const V16 p = hn::BitCast(d16, pixels);
  return {hn::And(p, hn::Set(d16, 0x00FF)), hn::ShiftRight<8>(p)};
}

inline V32 Join(const Channels& c) { return hn::BitCast(D32(), hn::Or(c.even, hn::ShiftLeft<8>(c.odd))); }

// Div255 in every lane, with shifts only (pixel_math.h).
inline V16 Divide255(V16 x) {
  const V16 y = hn::Add(x, hn::Set(D16(), 128));
  return hn::ShiftRight<8>(hn::Add(y, hn::ShiftRight<8>(y)));
}

inline Channels Modulate(const Channels& a, const Channels& b) {
  return {Divide255(hn::Mul(a.even, b.even)), Divide255(hn::Mul(a.odd, b.odd))};
}

// Each pixel's alpha in both halves of its lane.
inline V16 AlphaOf(const Channels& c) {
  const V32 alpha = hn::ShiftRight<16>(hn::BitCast(D32(), c.odd));
  return hn::BitCast(D16(), hn::Or(alpha, hn::ShiftLeft<16>(alpha)));
}

}  // namespace HWY_NAMESPACE
}  // namespace platform::d3d8
HWY_AFTER_NAMESPACE();
#endif  // HWY_TARGET != HWY_SCALAR

#endif  // per-target include guard
