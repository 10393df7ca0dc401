// The SIMD kernel: where the stages meet (triangle_kernels.h names them
// in order). One template serves every family of states it is
// instantiated for (simd_kernels.h); a per-target header of
// simd_kernels.cpp.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "blend_stage-inl.h"
#include "blank_groups-inl.h"
#include "depth_stage-inl.h"
#include "raster_cuts.h"
#include "raster_types.h"
#include "shade_stage-inl.h"
#include "simd_kernels.h"
#include "simd_lanes-inl.h"
#include "span_walker.h"
#include "store_stage-inl.h"
#include "texel_box_clip.h"
#include "triangle_setup.h"

// Per-target include guard, flipped with Highway's HWY_TARGET_TOGGLE.
#if defined(VELKARION_RASTER_SPAN_KERNEL_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VELKARION_RASTER_SPAN_KERNEL_INL_H_
#undef VELKARION_RASTER_SPAN_KERNEL_INL_H_
#else
#define VELKARION_RASTER_SPAN_KERNEL_INL_H_
#endif

#include <hwy/highway.h>

#if HWY_TARGET != HWY_SCALAR
HWY_BEFORE_NAMESPACE();
namespace platform::d3d8 {
namespace HWY_NAMESPACE {

// A triangle, span by span, each span group by group through the stages.
template <Texturing kTexturing, Blending kBlending, bool kDepth>
void DrawTriangle(const TriangleSetup& t, const DrawState& s, const RenderTarget& target, RowBand rows,
                  RasterCuts cuts) {
  // Adding a black texel, or blending one of alpha 0, leaves the colour as
  // it is, unless the pixel must still write depth: the texel box clip and
  // the blank groups leave such pixels unvisited.
  constexpr bool kTextured = kTexturing != Texturing::None;
  const bool blankLeavesAlone = kTextured && kBlending != Blending::Replace && !(kDepth && s.depthWrite);
  TexelBoxClip clip;
  const bool clipping = blankLeavesAlone && cuts.texelBox;
  if (clipping && !clip.Init(t, s.texture, kBlending == Blending::Add ? s.texture.colourBox : s.texture.alphaBox,
                             kTexturing == Texturing::Linear)) {
    return;
  }
  if (clipping) rows = clip.Rows(rows);

  const D32 d;
  const int lanes = static_cast<int>(hn::Lanes(d));
  DepthStage depth(t, s);
  TexturePosition position(t);
  const ShadeStage<kTexturing> shade(s.texture, ContentNeeded(kBlending, blankLeavesAlone && cuts.blankGroups));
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

}  // namespace HWY_NAMESPACE
}  // namespace platform::d3d8
HWY_AFTER_NAMESPACE();
#endif  // HWY_TARGET != HWY_SCALAR

#endif  // per-target include guard
