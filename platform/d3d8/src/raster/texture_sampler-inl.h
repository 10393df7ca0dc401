// Shade stage, sampling: a clamped texture read at each pixel's texel
// coordinates, by point or by the linear filter of pixel_math.h (a
// per-target header of simd_kernels.cpp; simd_lanes-inl.h says how lanes
// are used).
#include <bit>
#include <cstddef>
#include <cstdint>

#include "pixel_math.h"
#include "raster_types.h"
#include "simd_kernels.h"
#include "simd_lanes-inl.h"

// Per-target include guard, flipped with Highway's HWY_TARGET_TOGGLE.
#if defined(VELKARION_RASTER_TEXTURE_SAMPLER_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VELKARION_RASTER_TEXTURE_SAMPLER_INL_H_
#undef VELKARION_RASTER_TEXTURE_SAMPLER_INL_H_
#else
#define VELKARION_RASTER_TEXTURE_SAMPLER_INL_H_
#endif

#include <hwy/highway.h>

#if HWY_TARGET != HWY_SCALAR
HWY_BEFORE_NAMESPACE();
namespace platform::d3d8 {
namespace HWY_NAMESPACE {

// The filter's products t * w >> 8 (pixel_math.h), for each channel t of
// the low or the high bytes of 16-bit lanes and a weight w of at most
// 16384, and the texel rows' offsets y * (2^shift + 1). Most instruction
// sets take the product as the high half of (t << 8) * w, one multiply.
// WebAssembly has no 16-bit multiply-high (Highway builds it from two
// widening multiplies and a shuffle, about ten instructions in V8), nor a
// vector shift by a count that V8 keeps in the loop (it splits it into
// four scalar shifts); there t * (w >> 8) + (t * (w & 0xFF) >> 8) gives
// the same bits, as both products fit in 16 bits, and the row offset is
// one multiply. Together a sixth of the page's frame.
#if HWY_TARGET == HWY_WASM
inline V16 WeighLowBytes(V16 t, V16 w) {
  const D16 d16;
  const V16 low = hn::And(t, hn::Set(d16, 0x00FF));
  return hn::Add(hn::Mul(low, hn::ShiftRight<8>(w)), hn::ShiftRight<8>(hn::Mul(low, hn::And(w, hn::Set(d16, 0x00FF)))));
}
inline V16 WeighHighBytes(V16 t, V16 w) {
  const D16 d16;
  const V16 high = hn::ShiftRight<8>(t);
  return hn::Add(hn::Mul(high, hn::ShiftRight<8>(w)), hn::ShiftRight<8>(hn::Mul(high, hn::And(w, hn::Set(d16, 0x00FF)))));
}
inline VI32 TimesStride(VI32 y, int shift) { return hn::Mul(y, hn::Set(DI32(), (1 << shift) + 1)); }
#else
inline V16 WeighLowBytes(V16 t, V16 w) { return hn::MulHigh(hn::ShiftLeft<8>(t), w); }
inline V16 WeighHighBytes(V16 t, V16 w) { return hn::MulHigh(hn::And(t, hn::Set(D16(), 0xFF00)), w); }
inline VI32 TimesStride(VI32 y, int shift) { return hn::Add(hn::ShiftLeftSame(y, shift), y); }
#endif

// Each pixel's 2 x 2 texel footprint, top-left texel at `at[p]` (a word
// index into the texels, rows `stride` apart). Gathers cost a load per
// texel and are slow on some processors; here each pixel takes two 64-bit
// loads of adjacent texels, and four pixels at a time are sorted into
// their lanes within 128 bits, then joined to the full width. Forced
// inline: as a call, its four vectors came back through memory.
template <class D>
struct FootprintTexels {
  hn::Vec<D> t00, t10, t01, t11;
};

template <class D>
HWY_INLINE FootprintTexels<D> LoadFootprints(D d, const std::uint32_t* texels, const std::int32_t* at, int stride) {
  if constexpr (hn::MaxLanes(D()) == 4) {
    const hn::Full64<std::uint32_t> d2;
    const auto pairs = [&](int p, int offset) {
      return hn::Combine(d, hn::LoadU(d2, texels + at[p + 1] + offset), hn::LoadU(d2, texels + at[p] + offset));
    };
    const auto top01 = pairs(0, 0), top23 = pairs(2, 0);
    const auto bottom01 = pairs(0, stride), bottom23 = pairs(2, stride);
    return {hn::ConcatEven(d, top23, top01), hn::ConcatOdd(d, top23, top01), hn::ConcatEven(d, bottom23, bottom01),
            hn::ConcatOdd(d, bottom23, bottom01)};
  } else {
    const hn::Half<D> half;
    const FootprintTexels<hn::Half<D>> low = LoadFootprints(half, texels, at, stride);
    const FootprintTexels<hn::Half<D>> high = LoadFootprints(half, texels, at + hn::MaxLanes(half), stride);
    return {hn::Combine(d, high.t00, low.t00), hn::Combine(d, high.t10, low.t10), hn::Combine(d, high.t01, low.t01),
            hn::Combine(d, high.t11, low.t11)};
  }
}

// A clamped texture sampled at each pixel's 16.16 texel coordinates.
template <Texturing kTexturing>
class Sampler {
 public:
  // Linear filtering: where each pixel's footprint is, then its four
  // texels and their weights (pixel_math.h), every weight in both halves
  // of its pixel's lane.
  struct Place {
    HWY_ALIGN std::int32_t at[hn::MaxLanes(DI32())];  // top-left texel
    VI32 su, sv;
  };
  struct Footprints {
    V32 t00, t10, t01, t11;
    V16 w00, w10, w01, w11;
  };

  explicit Sampler(const TextureView& texture) : texels_(texture.texels), stride_(texture.stride) {
    if constexpr (kTexturing == Texturing::None) return;
    widthShift_ = std::countr_zero(static_cast<unsigned>(texture.width));
    // Linear filtering clamps the sample point, point sampling the texel.
    const int shift = kTexturing == Texturing::Linear ? kAttributeFractionBits : 0;
    maxU_ = (texture.width - 1) << shift;
    maxV_ = (texture.height - 1) << shift;
  }

  V32 Point(VI32 u, VI32 v) const {
    const DI32 di;
    const VI32 x = hn::Min(hn::Max(hn::ShiftRight<kAttributeFractionBits>(u), hn::Zero(di)), hn::Set(di, maxU_));
    const VI32 y = hn::Min(hn::Max(hn::ShiftRight<kAttributeFractionBits>(v), hn::Zero(di)), hn::Set(di, maxV_));
    return hn::GatherIndex(D32(), texels_, Index(x, y));
  }

  Place Locate(VI32 u, VI32 v) const {
    const DI32 di;
    const VI32 half = hn::Set(di, kAttributeHalf);
    Place p{};
    p.su = hn::Min(hn::Max(hn::Sub(u, half), hn::Zero(di)), hn::Set(di, maxU_));
    p.sv = hn::Min(hn::Max(hn::Sub(v, half), hn::Zero(di)), hn::Set(di, maxV_));
    hn::Store(Index(hn::ShiftRight<kAttributeFractionBits>(p.su), hn::ShiftRight<kAttributeFractionBits>(p.sv)), di,
              p.at);
    return p;
  }

  Footprints Load(const Place& p) const {
    const FootprintTexels<D32> texels = LoadFootprints(D32(), texels_, p.at, stride_);
    const D16 d16;
    const V16 fx = Fraction(p.su);
    const V16 fy = Fraction(p.sv);
    const V16 gx = hn::Sub(hn::Set(d16, 32768), fx);
    const V16 gy = hn::Sub(hn::Set(d16, 32768), fy);
    Footprints f{texels.t00,
                 texels.t10,
                 texels.t01,
                 texels.t11,
                 hn::MulHigh(gx, gy),
                 hn::MulHigh(fx, gy),
                 hn::MulHigh(gx, fy),
                 {}};
    f.w11 = hn::Sub(hn::Sub(hn::Sub(hn::Set(d16, kFilterWeightOne), f.w00), f.w10), f.w01);
    return f;
  }

  static Channels Filter(const Footprints& f) {
    const D16 d16;
    V16 even = hn::Zero(d16);
    V16 odd = hn::Zero(d16);
    const auto weigh = [&](V32 texel, V16 weight) {
      const V16 t = hn::BitCast(d16, texel);
      even = hn::Add(even, WeighLowBytes(t, weight));
      odd = hn::Add(odd, WeighHighBytes(t, weight));
    };
    weigh(f.t00, f.w00);
    weigh(f.t10, f.w10);
    weigh(f.t01, f.w01);
    weigh(f.t11, f.w11);
    const V16 round = hn::Set(d16, 32);
    return {hn::ShiftRight<6>(hn::Add(even, round)), hn::ShiftRight<6>(hn::Add(odd, round))};
  }

 private:
  // 15 of the 16 fraction bits, in both halves of the lane.
  static V16 Fraction(VI32 s) {
    const D32 d;
    const V32 f = hn::ShiftRight<1>(hn::And(hn::BitCast(d, s), hn::Set(d, 0xFFFFu)));
    return hn::BitCast(D16(), hn::Or(f, hn::ShiftLeft<16>(f)));
  }

  // Texel (x, y) is word y * (width + 1) + x.
  VI32 Index(VI32 x, VI32 y) const { return hn::Add(TimesStride(y, widthShift_), x); }

  const std::uint32_t* texels_;
  int stride_;
  int widthShift_ = 0;
  std::int32_t maxU_ = 0, maxV_ = 0;
};

}  // namespace HWY_NAMESPACE
}  // namespace platform::d3d8
HWY_AFTER_NAMESPACE();
#endif  // HWY_TARGET != HWY_SCALAR

#endif  // per-target include guard
