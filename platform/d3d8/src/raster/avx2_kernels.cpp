// AVX2 kernels, eight pixels at a time, for the families of states the
// intro draws with: colour constant along each row (flat shading, or
// Gouraud fading only downwards), stage 0 modulating texture by diffuse in
// colour and alpha (or no texture), clamped addressing with one filter,
// blending replace, add (ONE/ONE) or alpha (SRCALPHA/INVSRCALPHA), with or
// without a depth test. Every value follows pixel_math.h to the bit.
#include <immintrin.h>

#include <algorithm>
#include <cstdint>

#include "pixel_math.h"
#include "raster_types.h"
#include "triangle_kernels.h"
#include "triangle_setup.h"

// Everything from here to pop_options may use AVX2, lambdas and the
// helpers included below too (all of internal linkage; shared headers come
// first, compiled for the baseline). ChooseAvx2Kernel hands these kernels
// out only on processors that have AVX2.
#pragma GCC push_options
#pragma GCC target("avx2")

#include "avx2_pixels.h"
#include "span_walker.h"
#include "texel_box_clip.h"

namespace platform::d3d8 {

namespace {

// Add is ONE/ONE as a saturating byte add: BlendPixel's
// Div255(s * 255 + d * 255) is exactly s + d before saturation.
enum class Blending { Replace, Add, Alpha };

constexpr bool Div255UndoesTimes255() {
  for (std::uint32_t sum = 0; sum <= 2 * 255; ++sum)
    if (Div255(sum * 255) != sum) return false;
  return true;
}
static_assert(Div255UndoesTimes255(), "ONE/ONE must be the plain sum of source and destination");

// Divide255 stands in for Div255 on every product the kernels divide.
constexpr bool ShiftsDivideLikeDiv255() {
  for (std::uint32_t x = 0; x <= 255 * 255; ++x)
    if (Div255Shifts(x) != Div255(x)) return false;
  return true;
}
static_assert(ShiftsDivideLikeDiv255(), "the shift form must round as Div255 does");

// The diffuse colour of one row, in the forms the kernels use.
struct RowColour {
  std::uint32_t bytes;
  __m256i channels;          // 16-bit, every pixel
  __m256i sourceTimesAlpha;  // untextured alpha blending: constant per row
  __m256i inverseAlpha;

  RowColour(const TriangleSetup& t, int y) {
    const std::uint32_t oy = static_cast<std::uint32_t>(y - t.referenceY);
    bytes = 0;
    for (int c = 0; c < 4; ++c) {
      bytes |= ColourFromFixed(static_cast<std::int32_t>(t.colour[c] + static_cast<std::uint32_t>(t.colourDy[c]) * oy))
               << (8 * c);
    }
    channels = Unpack(_mm256_set1_epi32(static_cast<int>(bytes))).low;
    sourceTimesAlpha = _mm256_mullo_epi16(channels, AlphaOf(channels));
    inverseAlpha = _mm256_sub_epi16(_mm256_set1_epi16(255), AlphaOf(channels));
  }
};

template <Texturing kTexturing, Blending kBlending, bool kDepth>
void DrawTriangleAvx2(const TriangleSetup& t, const DrawState& s, const RenderTarget& target, RowBand rows) {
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
  const Sampler<kTexturing> sampler(s.texture);
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i uLanes = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(t.uDx));
  const __m256i vLanes = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(t.vDx));
  const __m256i uStep = _mm256_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(t.uDx) * 8u));
  const __m256i vStep = _mm256_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(t.vDx) * 8u));
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256 zLanes = _mm256_cvtepi32_ps(lanes);
  // A level, positive depth (the backdrop's 0.5) comes out of DepthAt's
  // sums unchanged at every pixel: no arithmetic per group.
  const bool levelDepth = t.zDx == 0.0f && t.zDy == 0.0f && t.z > 0.0f;
  const __m256 level = _mm256_set1_ps(t.z < 1.0f ? t.z : 1.0f);
  const bool colourPerTriangle = (t.colourDy[0] | t.colourDy[1] | t.colourDy[2] | t.colourDy[3]) == 0;
  const RowColour triangleColour(t, t.referenceY);

  WalkSpans(t, target.width, rows, [&](int y, int x0, int x1) {
    if (clipping) {
      clip.Clip(y, &x0, &x1);
      if (x0 >= x1) return;
    }
    const RowColour colour = colourPerTriangle ? triangleColour : RowColour(t, y);
    const std::uint32_t ox = static_cast<std::uint32_t>(x0 - t.referenceX);
    const std::uint32_t oy = static_cast<std::uint32_t>(y - t.referenceY);
    __m256i u = _mm256_add_epi32(
        _mm256_set1_epi32(static_cast<std::int32_t>(t.u + static_cast<std::uint32_t>(t.uDx) * ox +
                                                    static_cast<std::uint32_t>(t.uDy) * oy)),
        uLanes);
    __m256i v = _mm256_add_epi32(
        _mm256_set1_epi32(static_cast<std::int32_t>(t.v + static_cast<std::uint32_t>(t.vDx) * ox +
                                                    static_cast<std::uint32_t>(t.vDy) * oy)),
        vLanes);
    const __m256 zRow = _mm256_set1_ps(t.zDy * static_cast<float>(y - t.referenceY));
    std::uint32_t* row = target.colour + y * target.width;
    float* depthRow = kDepth ? target.depth + y * target.width : nullptr;

    for (int x = x0; x < x1; x += 8) {
      // Within the row, eight pixels are read and written back whole, those
      // outside the span unchanged: no other thread draws on this row.
      const bool whole = x + 8 <= target.width;
      const __m256i inside = _mm256_cmpgt_epi32(_mm256_set1_epi32(x1 - x), lanes);
      __m256i write = inside;
      if constexpr (kDepth) {
        __m256 z = level;
        if (!levelDepth) {
          const __m256 dx = _mm256_add_ps(zLanes, _mm256_set1_ps(static_cast<float>(x - t.referenceX)));
          z = _mm256_add_ps(_mm256_add_ps(_mm256_set1_ps(t.z), _mm256_mul_ps(_mm256_set1_ps(t.zDx), dx)), zRow);
          z = _mm256_min_ps(_mm256_set1_ps(1.0f), _mm256_max_ps(_mm256_setzero_ps(), z));
        }
        const __m256 stored = whole ? _mm256_loadu_ps(depthRow + x) : _mm256_maskload_ps(depthRow + x, inside);
        write = _mm256_and_si256(write, DepthMask(s.depthFunction, z, stored));
        // Where every pixel fails (the backdrop's later tiles), the
        // stored depths stay as they are.
        if (s.depthWrite && !_mm256_testz_si256(write, write)) {
          if (whole) {
            _mm256_storeu_ps(depthRow + x, _mm256_blendv_ps(stored, z, _mm256_castsi256_ps(write)));
          } else {
            _mm256_maskstore_ps(depthRow + x, write, z);
          }
        }
      }
      // Linear filtering first finds the footprints: where none holds what
      // the blending needs, the pixels stay as they are without filtering.
      using Footprints = typename Sampler<Texturing::Linear>::Footprints;
      Footprints footprints;
      bool blank = false;
      if constexpr (kTexturing == Texturing::Linear) {
        footprints = sampler.Locate(sampler.Find(u, v));
        blank = clipping && sampler.Lacks(footprints, kBlending == Blending::Add ? kColourContent : kAlphaContent);
      }
      if (!blank && !_mm256_testz_si256(write, write)) {
        int* pixels = reinterpret_cast<int*>(row + x);
        const __m256i destination =
            whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels)) : _mm256_maskload_epi32(pixels, inside);
        __m256i out;
        if constexpr (kTextured) {
          Wide16 texel;
          if constexpr (kTexturing == Texturing::Linear) {
            texel = Modulate(sampler.Sample(footprints), colour.channels);
          } else {
            texel = Modulate(sampler.Sample(sampler.Find(u, v)), colour.channels);
          }
          if constexpr (kBlending == Blending::Alpha) {
            out = BlendByAlpha(texel, destination);
          } else if constexpr (kBlending == Blending::Add) {
            out = _mm256_adds_epu8(Pack(texel), destination);
          } else {
            out = Pack(texel);
          }
        } else {
          const __m256i source = _mm256_set1_epi32(static_cast<int>(colour.bytes));
          if constexpr (kBlending == Blending::Alpha) {
            const Wide16 d = Unpack(destination);
            out = Pack({Divide255(_mm256_add_epi16(colour.sourceTimesAlpha, _mm256_mullo_epi16(d.low, colour.inverseAlpha))),
                        Divide255(_mm256_add_epi16(colour.sourceTimesAlpha, _mm256_mullo_epi16(d.high, colour.inverseAlpha)))});
          } else if constexpr (kBlending == Blending::Add) {
            out = _mm256_adds_epu8(source, destination);
          } else {
            out = source;
          }
        }
        out = _mm256_or_si256(out, opaque);
        if (!kDepth && x + 8 <= x1) {
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), out);
        } else if (whole) {
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), _mm256_blendv_epi8(destination, out, write));
        } else {
          _mm256_maskstore_epi32(pixels, write, out);
        }
      }
      if constexpr (kTextured) {
        u = _mm256_add_epi32(u, uStep);
        v = _mm256_add_epi32(v, vStep);
      }
    }
  });
}

#pragma GCC pop_options

template <Texturing kTexturing, Blending kBlending>
TriangleKernel WithDepth(bool depth) {
  return depth ? DrawTriangleAvx2<kTexturing, kBlending, true> : DrawTriangleAvx2<kTexturing, kBlending, false>;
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

}  // namespace

TriangleKernel ChooseAvx2Kernel(const DrawState& s) {
  static const bool available = __builtin_cpu_supports("avx2");
  Blending blending;
  if (!available || !BlendingOf(s, &blending)) return nullptr;
  if (!s.textured) return WithBlending<Texturing::None>(blending, s.depthTest);
  if (!ModulatesTextureByDiffuse(s.colourOperation, s.colourArg1, s.colourArg2) ||
      !ModulatesTextureByDiffuse(s.alphaOperation, s.alphaArg1, s.alphaArg2) || !s.clampU || !s.clampV ||
      s.magnification != s.minification) {
    return nullptr;
  }
  return s.magnification == Filter::Point ? WithBlending<Texturing::Point>(blending, s.depthTest)
                                          : WithBlending<Texturing::Linear>(blending, s.depthTest);
}

}  // namespace platform::d3d8
