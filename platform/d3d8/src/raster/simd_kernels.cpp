// The fast rasteriser's SIMD kernels: one source, compiled by Highway for
// every instruction set it targets (AVX-512, AVX2, SSE4 and SSSE3 on
// x86-64, NEON on ARM64); simd_targets.cpp picks the one to draw with at
// run time. They cover the families of states the intro draws with:
// colour constant along each row (flat shading, or Gouraud fading only
// downwards), stage 0 modulating texture by diffuse in colour and alpha
// (or no texture), clamped addressing with one filter, blending replace,
// add (ONE/ONE) or alpha (SRCALPHA/INVSRCALPHA), with or without a depth
// test. Every value follows pixel_math.h to the bit.
//
// Structs holding vectors are value-initialised ({}): with Highway 1.0.3,
// GCC cannot inline a vector's implicit constructor into NEON code
// otherwise.
//
// A vector holds one pixel per 32-bit lane. Channel arithmetic runs in the
// two 16-bit halves of each lane: "even" holds blue and red, "odd" green
// and alpha, so no value ever leaves its pixel's lane and no target needs
// a shuffle. Highway's scalar fallback has no halves to split a lane into;
// there the generic kernel draws.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "simd_kernels.cpp"
#include <hwy/foreach_target.h>  // must come before highway.h
#include <hwy/highway.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "level_runs.h"
#include "pixel_math.h"
#include "raster_types.h"
#include "simd_targets.h"
#include "span_walker.h"
#include "texel_box_clip.h"
#include "triangle_kernels.h"
#include "triangle_setup.h"

HWY_BEFORE_NAMESPACE();
namespace platform::d3d8 {
namespace HWY_NAMESPACE {

#if HWY_TARGET == HWY_SCALAR

// One lane, one pixel, no halves to split it into: the generic kernel draws.
TriangleKernel ChooseKernel(const DrawState&) { return nullptr; }

#else

namespace hn = hwy::HWY_NAMESPACE;

// At most eight pixels a vector: the intro's spans are short (the stars'
// about 13 pixels), and sixteen-pixel groups on AVX-512 left more lanes
// idle and drew a recorded intro frame 10% slower than eight.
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

enum class Texturing { None, Point, Linear };
// Add is ONE/ONE as a saturating byte add: BlendPixel's
// Div255(s * 255 + d * 255) is exactly s + d before saturation.
enum class Blending { Replace, Add, Alpha };

// Channels of a vector of pixels as 16-bit values 0..255.
struct Channels {
  V16 even;  // blue, red
  V16 odd;   // green, alpha
};

Channels Split(V32 pixels) {
  const D16 d16;
  const V16 p = hn::BitCast(d16, pixels);
  return {hn::And(p, hn::Set(d16, 0x00FF)), hn::ShiftRight<8>(p)};
}

V32 Join(const Channels& c) { return hn::BitCast(D32(), hn::Or(c.even, hn::ShiftLeft<8>(c.odd))); }

// Div255 in every lane, with shifts only (pixel_math.h).
V16 Divide255(V16 x) {
  const V16 y = hn::Add(x, hn::Set(D16(), 128));
  return hn::ShiftRight<8>(hn::Add(y, hn::ShiftRight<8>(y)));
}

Channels Modulate(const Channels& a, const Channels& b) {
  return {Divide255(hn::Mul(a.even, b.even)), Divide255(hn::Mul(a.odd, b.odd))};
}

// Each pixel's alpha in both halves of its lane.
V16 AlphaOf(const Channels& c) {
  const V32 alpha = hn::ShiftRight<16>(hn::BitCast(D32(), c.odd));
  return hn::BitCast(D16(), hn::Or(alpha, hn::ShiftLeft<16>(alpha)));
}

// source * alpha + destination * (255 - alpha), divided by 255.
V32 BlendByAlpha(const Channels& source, V32 destination) {
  const Channels d = Split(destination);
  const V16 alpha = AlphaOf(source);
  const V16 inverse = hn::Sub(hn::Set(D16(), 255), alpha);
  return Join({Divide255(hn::Add(hn::Mul(source.even, alpha), hn::Mul(d.even, inverse))),
               Divide255(hn::Add(hn::Mul(source.odd, alpha), hn::Mul(d.odd, inverse)))});
}

V32 AddSaturated(V32 a, V32 b) {
  const D8 d8;
  return hn::BitCast(D32(), hn::SaturatedAdd(hn::BitCast(d8, a), hn::BitCast(d8, b)));
}

// The comparisons of DepthPasses, NaN included.
HWY_INLINE M32 DepthMask(DepthFunction f, VF z, VF stored) {
  const DF df;
  const D32 d;
  switch (f) {
    case DepthFunction::Never: return hn::FirstN(d, 0);
    case DepthFunction::Less: return hn::RebindMask(d, hn::Lt(z, stored));
    case DepthFunction::Equal: return hn::RebindMask(d, hn::Eq(z, stored));
    case DepthFunction::LessEqual: return hn::RebindMask(d, hn::Le(z, stored));
    case DepthFunction::Greater: return hn::RebindMask(d, hn::Gt(z, stored));
    case DepthFunction::NotEqual: return hn::RebindMask(d, hn::Not(hn::Eq(z, stored)));
    case DepthFunction::GreaterEqual: return hn::RebindMask(d, hn::Ge(z, stored));
    case DepthFunction::Always: break;
  }
  return hn::RebindMask(d, hn::Not(hn::FirstN(df, 0)));
}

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
V16 WeighLowBytes(V16 t, V16 w) {
  const D16 d16;
  const V16 low = hn::And(t, hn::Set(d16, 0x00FF));
  return hn::Add(hn::Mul(low, hn::ShiftRight<8>(w)), hn::ShiftRight<8>(hn::Mul(low, hn::And(w, hn::Set(d16, 0x00FF)))));
}
V16 WeighHighBytes(V16 t, V16 w) {
  const D16 d16;
  const V16 high = hn::ShiftRight<8>(t);
  return hn::Add(hn::Mul(high, hn::ShiftRight<8>(w)), hn::ShiftRight<8>(hn::Mul(high, hn::And(w, hn::Set(d16, 0x00FF)))));
}
VI32 TimesStride(VI32 y, int shift) { return hn::Mul(y, hn::Set(DI32(), (1 << shift) + 1)); }
#else
V16 WeighLowBytes(V16 t, V16 w) { return hn::MulHigh(hn::ShiftLeft<8>(t), w); }
V16 WeighHighBytes(V16 t, V16 w) { return hn::MulHigh(hn::And(t, hn::Set(D16(), 0xFF00)), w); }
VI32 TimesStride(VI32 y, int shift) { return hn::Add(hn::ShiftLeftSame(y, shift), y); }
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

  explicit Sampler(const TextureView& texture)
      : texels_(texture.texels), content_(texture.footprintContent), stride_(texture.stride) {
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

  // No pixel's footprint holds any of `content` (raster_types.h).
  bool Lacks(const Place& p, std::uint8_t content) const {
    unsigned any = 0;
    for (std::size_t i = 0; i < hn::Lanes(DI32()); ++i) any |= content_[p.at[i]];
    return (any & content) == 0;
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
  const std::uint8_t* content_;
  int stride_;
  int widthShift_ = 0;
  std::int32_t maxU_ = 0, maxV_ = 0;
};

// The diffuse colour of one row, in the forms the stages use.
struct RowColour {
  std::uint32_t bytes;
  Channels channels{};
  Channels sourceTimesAlpha{};  // untextured alpha blending: constant per row
  V16 inverseAlpha;

  RowColour(const TriangleSetup& t, int y) {
    const std::uint32_t oy = static_cast<std::uint32_t>(y - t.referenceY);
    bytes = 0;
    for (int c = 0; c < 4; ++c) {
      bytes |= ColourFromFixed(static_cast<std::int32_t>(t.colour[c] + static_cast<std::uint32_t>(t.colourDy[c]) * oy))
               << (8 * c);
    }
    channels = Split(hn::Set(D32(), bytes));
    const V16 alpha = AlphaOf(channels);
    sourceTimesAlpha = {hn::Mul(channels.even, alpha), hn::Mul(channels.odd, alpha)};
    inverseAlpha = hn::Sub(hn::Set(D16(), 255), alpha);
  }
};

// One group of pixels on a span's row: the vector starting at column `x`.
// Within the row a whole vector is read and written back, the pixels
// outside the span unchanged: no other thread draws on this row.
struct Group {
  int x;
  int count;   // pixels of the span in the group (all lanes when at least the vector)
  bool whole;  // the whole vector lies within the row
  M32 inside;  // the span's pixels
};

// Depth stage: which of the group's pixels pass the depth test; their
// depths are written where the state says so.
class DepthStage {
 public:
  DepthStage(const TriangleSetup& t, const DrawState& s)
      : t_(t),
        function_(s.depthFunction),
        write_(s.depthWrite),
        // A level, positive depth (such as 0.5) comes out of
        // DepthAt's sums unchanged at every pixel: no arithmetic per group.
        level_(t.zDx == 0.0f && t.zDy == 0.0f && t.z > 0.0f),
        // Whether rows can be cut by what the target knows of its depths,
        // and whether a row's writes leave it all at the level.
        cuts_(level_ && LevelRun::FailsOnEqual(function_)),
        fills_(level_ && (function_ == DepthFunction::NotEqual || function_ == DepthFunction::Always)),
        levelDepth_(t.z < 1.0f ? t.z : 1.0f),
        levelZ_(hn::Set(DF(), levelDepth_)),
        lanes_(hn::ConvertTo(DF(), hn::Iota(DI32(), 0))) {}

  HWY_INLINE void StartRow(const RenderTarget& target, int y) {
    row_ = target.depth + y * target.width;
    zRow_ = hn::Set(DF(), t_.zDy * static_cast<float>(y - t_.referenceY));
    run_ = target.levelRuns ? &target.levelRuns[y] : nullptr;
  }

  // The row's span without the pixels it is known to fail at.
  void Cut(int* x0, int* x1) const {
    if (cuts_ && run_) run_->CutFailing(levelDepth_, x0, x1);
  }

  // After the row's span [x0, x1) was drawn: what its depth writes did.
  void Finish(int x0, int x1) const {
    if (!write_ || !run_) return;
    // Passing pixels take the level; under NOT EQUAL the others hold it.
    if (fills_) {
      run_->Filled(x0, x1, levelDepth_);
    } else {
      run_->Changed(x0, x1);
    }
  }

  HWY_INLINE M32 Test(const Group& g) const {
    const DF df;
    const VF z = level_ ? levelZ_ : DepthAt(g.x);
    const VF stored = g.whole ? hn::LoadU(df, row_ + g.x) : LoadFirst(df, row_ + g.x, g.count);
    const M32 pass = hn::And(g.inside, DepthMask(function_, z, stored));
    // Where every pixel fails (an overlapping draw at a depth already
    // written), the stored depths stay as they are.
    if (write_ && !hn::AllFalse(D32(), pass)) {
      if (g.whole) {
        hn::StoreU(hn::IfThenElse(hn::RebindMask(df, pass), z, stored), df, row_ + g.x);
      } else {
        hn::BlendedStore(z, hn::RebindMask(df, pass), df, row_ + g.x);
      }
    }
    return pass;
  }

 private:
  // DepthAt for each lane, in its order of operations.
  HWY_INLINE VF DepthAt(int x) const {
    const DF df;
    const VF dx = hn::Add(lanes_, hn::Set(df, static_cast<float>(x - t_.referenceX)));
    const VF z = hn::Add(hn::Add(hn::Set(df, t_.z), hn::Mul(hn::Set(df, t_.zDx), dx)), zRow_);
    return hn::Min(hn::Set(df, 1.0f), hn::Max(hn::Zero(df), z));
  }

  const TriangleSetup& t_;
  DepthFunction function_;
  bool write_;
  bool level_;
  bool cuts_, fills_;
  float levelDepth_;
  VF levelZ_;
  VF lanes_;
  VF zRow_{};
  float* row_ = nullptr;
  LevelRun* run_ = nullptr;
};

// One half's texture planes: the coordinates of a group of pixels, and
// their step from one group to the next.
struct TexturePlanes {
  TexturePlanes(std::uint32_t u, std::uint32_t v, std::int32_t uDx, std::int32_t uDy, std::int32_t vDx,
                std::int32_t vDy, const TriangleSetup& t)
      : u(u),
        v(v),
        uDx(uDx),
        uDy(uDy),
        vDx(vDx),
        vDy(vDy),
        referenceX(t.referenceX),
        referenceY(t.referenceY),
        uLanes(hn::Mul(hn::Iota(D32(), 0), hn::Set(D32(), static_cast<std::uint32_t>(uDx)))),
        vLanes(hn::Mul(hn::Iota(D32(), 0), hn::Set(D32(), static_cast<std::uint32_t>(vDx)))),
        uStep(hn::Set(D32(), static_cast<std::uint32_t>(uDx) * static_cast<std::uint32_t>(hn::Lanes(D32())))),
        vStep(hn::Set(D32(), static_cast<std::uint32_t>(vDx) * static_cast<std::uint32_t>(hn::Lanes(D32())))) {}

  // The group starting at pixel (x, y), in the planes' wrapping arithmetic.
  HWY_INLINE void At(int x, int y, V32* groupU, V32* groupV) const {
    const std::uint32_t ox = static_cast<std::uint32_t>(x - referenceX);
    const std::uint32_t oy = static_cast<std::uint32_t>(y - referenceY);
    const auto at = [&](std::uint32_t value, std::int32_t dx, std::int32_t dy) {
      return value + static_cast<std::uint32_t>(dx) * ox + static_cast<std::uint32_t>(dy) * oy;
    };
    *groupU = hn::Add(hn::Set(D32(), at(u, uDx, uDy)), uLanes);
    *groupV = hn::Add(hn::Set(D32(), at(v, vDx, vDy)), vLanes);
  }

  std::uint32_t u, v;
  std::int32_t uDx, uDy, vDx, vDy;
  int referenceX, referenceY;
  V32 uLanes, vLanes, uStep, vStep;
};

// The texture coordinates of a group's pixels, stepped along the span. A
// split quad's row passes to its right half's planes once, in the group
// that holds the split column: that group takes each lane from its own
// half, and the groups after it step on from the right half's planes.
class TexturePosition {
 public:
  explicit TexturePosition(const TriangleSetup& t)
      : split_(t.split),
        left_(t.u, t.v, t.uDx, t.uDy, t.vDx, t.vDy, t),
        right_(t.halves.u, t.halves.v, t.halves.uDx, t.halves.uDy, t.halves.vDx, t.halves.vDy, t) {}

  HWY_INLINE void Start(int x, int y, int split) {
    x_ = x;
    y_ = y;
    switchAt_ = split_ ? split - static_cast<int>(hn::Lanes(D32())) : kNever;
    left_.At(x, y, &u_, &v_);
    uStep_ = left_.uStep;
    vStep_ = left_.vStep;
    groupU_ = u_;
    groupV_ = v_;
    if (x > switchAt_) Switch();
  }

  HWY_INLINE void Step() {
    x_ += static_cast<int>(hn::Lanes(D32()));
    u_ = hn::Add(u_, uStep_);
    v_ = hn::Add(v_, vStep_);
    groupU_ = u_;
    groupV_ = v_;
    if (x_ > switchAt_) Switch();
  }

  VI32 U() const { return hn::BitCast(DI32(), groupU_); }
  VI32 V() const { return hn::BitCast(DI32(), groupV_); }

 private:
  static constexpr int kNever = 1 << 30;

  // This group holds the right half's first pixel: its lanes before the
  // split keep the left half's coordinates.
  HWY_INLINE void Switch() {
    const int left = std::max(switchAt_ + static_cast<int>(hn::Lanes(D32())) - x_, 0);
    right_.At(x_, y_, &u_, &v_);
    const M32 leftLanes = hn::FirstN(D32(), static_cast<std::size_t>(left));
    groupU_ = hn::IfThenElse(leftLanes, groupU_, u_);
    groupV_ = hn::IfThenElse(leftLanes, groupV_, v_);
    uStep_ = right_.uStep;
    vStep_ = right_.vStep;
    switchAt_ = kNever;
  }

  bool split_;
  TexturePlanes left_, right_;
  int x_ = 0, y_ = 0;
  int switchAt_ = kNever;  // a group starting after this column holds right-half pixels
  V32 u_{}, v_{}, uStep_{}, vStep_{};
  V32 groupU_{}, groupV_{};
};

// Shade stage: the colour stage 0 gives the group's pixels, the texture
// modulated by the row's diffuse colour. Linear filtering first finds the
// footprints: where none holds what the blending needs (`needed` not 0),
// the pixels stay as they are, and Shade says so without filtering.
template <Texturing kTexturing>
class ShadeStage {
 public:
  ShadeStage(const TextureView& texture, std::uint8_t needed) : sampler_(texture), needed_(needed) {}

  HWY_INLINE bool Shade(const TexturePosition& at, const RowColour& colour, Channels* source) const {
    if constexpr (kTexturing == Texturing::Linear) {
      const typename Sampler<kTexturing>::Place place = sampler_.Locate(at.U(), at.V());
      if (needed_ && sampler_.Lacks(place, needed_)) return false;
      *source = Modulate(sampler_.Filter(sampler_.Load(place)), colour.channels);
    } else {
      *source = Modulate(Split(sampler_.Point(at.U(), at.V())), colour.channels);
    }
    return true;
  }

 private:
  Sampler<kTexturing> sampler_;
  std::uint8_t needed_;
};

// Blend stage: the group's new colours from the source and what the target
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

// Store stage: the group's colours back into the row, opaque, only where
// `write` holds (the span's pixels that passed the depth test).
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

// A triangle, span by span, each span group by group through the stages:
// depth, shade, blend, store.
template <Texturing kTexturing, Blending kBlending, bool kDepth>
void DrawTriangle(const TriangleSetup& t, const DrawState& s, const RenderTarget& target, RowBand rows) {
  // Adding a black texel, or blending one of alpha 0, leaves the colour as
  // it is: spans are cut to where the texture is not so, unless their
  // pixels must still write depth.
  constexpr bool kTextured = kTexturing != Texturing::None;
  TexelBoxClip clip;
  const bool clipping = kTextured && kBlending != Blending::Replace && !(kDepth && s.depthWrite);
  if (clipping && !clip.Init(t, s.texture, kBlending == Blending::Add ? s.texture.colourBox : s.texture.alphaBox,
                             kTexturing == Texturing::Linear)) {
    return;
  }
  if (clipping) rows = clip.Rows(rows);
  const std::uint8_t needed = !clipping ? 0 : kBlending == Blending::Add ? kColourContent : kAlphaContent;

  const D32 d;
  const int lanes = static_cast<int>(hn::Lanes(d));
  DepthStage depth(t, s);
  TexturePosition position(t);
  const ShadeStage<kTexturing> shade(s.texture, needed);
  const bool colourPerTriangle = (t.colourDy[0] | t.colourDy[1] | t.colourDy[2] | t.colourDy[3]) == 0;
  RowColour colour(t, t.referenceY);

  SpanWalker walker(t, target.width, rows);
  for (SpanRows spans; walker.Next(&spans);) {
    if (clipping) clip.Clip(&spans);
    for (int i = 0; i < spans.count; ++i) {
      int x0 = spans.x0[i];
      int x1 = spans.x1[i];
      const int y = spans.first + i;
      if constexpr (kDepth) {
        depth.StartRow(target, y);
        depth.Cut(&x0, &x1);
      }
      if (x0 >= x1) continue;
      if (!colourPerTriangle) colour = RowColour(t, y);
      if constexpr (kTextured) position.Start(x0, y, t.split ? spans.split[i] : 0);
      std::uint32_t* row = target.colour + y * target.width;

      for (int x = x0; x < x1; x += lanes) {
        const Group g{x, std::min(x1 - x, lanes), x + lanes <= target.width,
                      hn::FirstN(d, static_cast<std::size_t>(x1 - x))};
        M32 write = g.inside;
        if constexpr (kDepth) write = depth.Test(g);
        Channels source{};
        if (!hn::AllFalse(d, write) && (!kTextured || shade.Shade(position, colour, &source))) {
          std::uint32_t* pixels = row + x;
          const V32 destination = g.whole ? hn::LoadU(d, pixels) : LoadFirst(d, pixels, g.count);
          const V32 out =
              kTextured ? Blend<kBlending>(source, destination) : BlendDiffuse<kBlending>(colour, destination);
          Store(g, out, destination, write, !kDepth && g.count == lanes, pixels);
        }
        if constexpr (kTextured) position.Step();
      }
      if constexpr (kDepth) depth.Finish(x0, x1);
    }
  }
}

template <Texturing kTexturing, Blending kBlending>
TriangleKernel WithDepth(bool depth) {
  return depth ? DrawTriangle<kTexturing, kBlending, true> : DrawTriangle<kTexturing, kBlending, false>;
}

template <Texturing kTexturing>
TriangleKernel WithBlending(Blending blending, bool depth) {
  switch (blending) {
    case Blending::Replace: return WithDepth<kTexturing, Blending::Replace>(depth);
    case Blending::Add: return WithDepth<kTexturing, Blending::Add>(depth);
    case Blending::Alpha: return WithDepth<kTexturing, Blending::Alpha>(depth);
  }
  return nullptr;
}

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

TriangleKernel ChooseKernel(const DrawState& s) {
  Blending blending;
  if (!BlendingOf(s, &blending)) return nullptr;
  if (!s.textured) return WithBlending<Texturing::None>(blending, s.depthTest);
  if (!ModulatesTextureByDiffuse(s.colourOperation, s.colourArg1, s.colourArg2) ||
      !ModulatesTextureByDiffuse(s.alphaOperation, s.alphaArg1, s.alphaArg2) || !s.clampU || !s.clampV ||
      s.magnification != s.minification) {
    return nullptr;
  }
  return s.magnification == Filter::Point ? WithBlending<Texturing::Point>(blending, s.depthTest)
                                          : WithBlending<Texturing::Linear>(blending, s.depthTest);
}

#endif  // HWY_TARGET == HWY_SCALAR

// This instruction set's entry in the list below.
const SimdTarget kThisTarget{HWY_TARGET, ChooseKernel};

}  // namespace HWY_NAMESPACE
}  // namespace platform::d3d8
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace platform::d3d8 {

std::vector<SimdTarget> CompiledSimdTargets() {
  // Highway's list of the instruction sets it knows, best first, holds the
  // entry of each one compiled here and null for the others; its fallback
  // comes last, the baseline again where none is compiled.
  const SimdTarget* const listed[] = {HWY_CHOOSE_TARGET_LIST(kThisTarget), HWY_CHOOSE_FALLBACK(kThisTarget)};
  std::vector<SimdTarget> targets;
  for (const SimdTarget* target : listed) {
    const auto same = [target](const SimdTarget& t) { return t.bit == target->bit; };
    if (target && std::none_of(targets.begin(), targets.end(), same)) targets.push_back(*target);
  }
  return targets;
}

TriangleKernel ChooseSimdKernel(const DrawState& state) { return DrawingSimdTarget().chooseKernel(state); }

}  // namespace platform::d3d8
#endif
