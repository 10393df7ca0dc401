// Depth stage: which of a group's pixels pass the depth test, each row's
// span first narrowed by the level-run cut (level_runs.h); a per-target
// header of simd_kernels.cpp.
#include <cstdint>

#include "level_runs.h"
#include "raster_types.h"
#include "simd_lanes-inl.h"
#include "triangle_setup.h"

// Per-target include guard, flipped with Highway's HWY_TARGET_TOGGLE.
#if defined(VELKARION_RASTER_DEPTH_STAGE_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VELKARION_RASTER_DEPTH_STAGE_INL_H_
#undef VELKARION_RASTER_DEPTH_STAGE_INL_H_
#else
#define VELKARION_RASTER_DEPTH_STAGE_INL_H_
#endif

#include <hwy/highway.h>

#if HWY_TARGET != HWY_SCALAR
HWY_BEFORE_NAMESPACE();
namespace platform::d3d8 {
namespace HWY_NAMESPACE {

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

// Which of the group's pixels pass the depth test; their depths are
// written where the state says so.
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

}  // namespace HWY_NAMESPACE
}  // namespace platform::d3d8
HWY_AFTER_NAMESPACE();
#endif  // HWY_TARGET != HWY_SCALAR

#endif  // per-target include guard
