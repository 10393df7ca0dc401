// Shade stage: the colour texture stage 0 gives a group of pixels, the
// texture (texture_sampler-inl.h) modulated by the diffuse colour, with
// the blank-group cut (blank_groups-inl.h) before filtering (a per-target
// header of simd_kernels.cpp).
#include <algorithm>
#include <cstdint>

#include "blank_groups-inl.h"
#include "pixel_math.h"
#include "raster_types.h"
#include "simd_kernels.h"
#include "simd_lanes-inl.h"
#include "texture_sampler-inl.h"
#include "triangle_setup.h"

// Per-target include guard, flipped with Highway's HWY_TARGET_TOGGLE.
#if defined(VELKARION_RASTER_SHADE_STAGE_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VELKARION_RASTER_SHADE_STAGE_INL_H_
#undef VELKARION_RASTER_SHADE_STAGE_INL_H_
#else
#define VELKARION_RASTER_SHADE_STAGE_INL_H_
#endif

#include <hwy/highway.h>

#if HWY_TARGET != HWY_SCALAR
HWY_BEFORE_NAMESPACE();
namespace platform::d3d8 {
namespace HWY_NAMESPACE {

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

// The colour stage 0 gives the group's pixels, the texture modulated by
// the row's diffuse colour. Linear filtering first finds the footprints:
// where the blank-group cut finds that none holds what the blending needs,
// the pixels stay as they are, and Shade says so without filtering.
template <Texturing kTexturing>
class ShadeStage {
 public:
  ShadeStage(const TextureView& texture, std::uint8_t needed) : sampler_(texture), blank_(texture, needed) {}

  HWY_INLINE bool Shade(const TexturePosition& at, const RowColour& colour, Channels* source) const {
    if constexpr (kTexturing == Texturing::Linear) {
      const typename Sampler<kTexturing>::Place place = sampler_.Locate(at.U(), at.V());
      if (blank_.Blank(place.at)) return false;
      *source = Modulate(sampler_.Filter(sampler_.Load(place)), colour.channels);
    } else {
      *source = Modulate(Split(sampler_.Point(at.U(), at.V())), colour.channels);
    }
    return true;
  }

 private:
  Sampler<kTexturing> sampler_;
  BlankGroups blank_;
};

}  // namespace HWY_NAMESPACE
}  // namespace platform::d3d8
HWY_AFTER_NAMESPACE();
#endif  // HWY_TARGET != HWY_SCALAR

#endif  // per-target include guard
