// AVX2 kernels, eight pixels at a time, for the families of states the
// intro draws with: colour constant along each row (flat shading, or
// Gouraud fading only downwards), stage 0 modulating texture by diffuse in
// colour and alpha (or no texture), clamped addressing with one filter,
// blending replace, add (ONE/ONE) or alpha (SRCALPHA/INVSRCALPHA), with or
// without a depth test. Every value follows pixel_math.h to the bit.
//
// Layout: eight 0xAARRGGBB pixels fill one register. For 16-bit channel
// arithmetic they are split into "low" = pixels 0, 1, 4, 5 and "high" =
// pixels 2, 3, 6, 7, the order in which unpacking bytes within 128-bit
// lanes puts them; packing restores the natural order.
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "pixel_math.h"
#include "raster_types.h"
#include "triangle_kernels.h"
#include "triangle_setup.h"

// Everything from here to pop_options may use AVX2, lambdas and the span
// walker included; ChooseAvx2Kernel hands these kernels out only on
// processors that have it.
#pragma GCC push_options
#pragma GCC target("avx2")

#include "span_walker.h"

namespace platform::d3d8 {

namespace {

enum class Texturing { None, Point, Linear };
enum class Blending { Replace, Add, Alpha };

struct Wide16 {
  __m256i low;   // pixels 0, 1, 4, 5: four 16-bit channels each
  __m256i high;  // pixels 2, 3, 6, 7
};

inline Wide16 Unpack(__m256i pixels) {
  const __m256i zero = _mm256_setzero_si256();
  return {_mm256_unpacklo_epi8(pixels, zero), _mm256_unpackhi_epi8(pixels, zero)};
}

inline __m256i Pack(Wide16 w) { return _mm256_packus_epi16(w.low, w.high); }

// Div255Shifts in every 16-bit lane (inputs up to 255 * 255).
inline __m256i Divide255(__m256i x) {
  const __m256i y = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(y, _mm256_srli_epi16(y, 8)), 8);
}

inline __m256i AlphaOf(__m256i channels) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(channels, 0xFF), 0xFF);
}

inline __m256i DepthMask(DepthFunction f, __m256 z, __m256 stored) {
  switch (f) {
    case DepthFunction::Never: return _mm256_setzero_si256();
    case DepthFunction::Less: return _mm256_castps_si256(_mm256_cmp_ps(z, stored, _CMP_LT_OQ));
    case DepthFunction::Equal: return _mm256_castps_si256(_mm256_cmp_ps(z, stored, _CMP_EQ_OQ));
    case DepthFunction::LessEqual: return _mm256_castps_si256(_mm256_cmp_ps(z, stored, _CMP_LE_OQ));
    case DepthFunction::Greater: return _mm256_castps_si256(_mm256_cmp_ps(z, stored, _CMP_GT_OQ));
    case DepthFunction::NotEqual: return _mm256_castps_si256(_mm256_cmp_ps(z, stored, _CMP_NEQ_UQ));
    case DepthFunction::GreaterEqual: return _mm256_castps_si256(_mm256_cmp_ps(z, stored, _CMP_GE_OQ));
    case DepthFunction::Always: break;
  }
  return _mm256_set1_epi32(-1);
}

// The texture coordinates (16.16, one axis) whose samples can touch a
// texel box: [low, high), either end possibly open.
struct CoordinateRange {
  bool lowBounded, highBounded;
  double low, high;
};

// A sample's texels along one axis, for a box [first, last] of a texture
// `size` texels long. Linear filtering reads floor(c - 1/2) and the texel
// after it, point sampling floor(c); both clamp to the texture.
CoordinateRange RangeTouching(int first, int last, int size, bool linear) {
  constexpr double kOne = 1 << kAttributeFractionBits;
  if (linear) {
    return {first >= 2, last <= size - 2, (first - 1) * kOne + kAttributeHalf, (last + 1) * kOne + kAttributeHalf};
  }
  return {first >= 1, last <= size - 2, first * kOne, (last + 1) * kOne};
}

// Narrows the pixels [*begin, *end) of a span, where the coordinate is
// `start` at *begin and grows by `step` per pixel, to those whose sample
// may lie in `range`. Generous by a pixel at each end: the skipped pixels
// are certain to sample outside, the kept ones are drawn exactly.
void Narrow(const CoordinateRange& range, std::int32_t start, std::int32_t step, double inverseStep, int* begin,
            int* end) {
  if (!range.lowBounded && !range.highBounded) return;
  const int n = *end - *begin;
  double first = 0, last = n;  // pixel offsets [first, last)
  const auto offsetOf = [&](double c) { return (c - start) * inverseStep; };
  if (step == 0) {
    if ((range.lowBounded && start < range.low) || (range.highBounded && start >= range.high)) last = 0;
  } else if (step > 0) {
    if (range.lowBounded) first = std::max(first, std::floor(offsetOf(range.low)) - 1);
    if (range.highBounded) last = std::min(last, std::floor(offsetOf(range.high)) + 2);
  } else {
    if (range.highBounded) first = std::max(first, std::floor(offsetOf(range.high)) - 1);
    if (range.lowBounded) last = std::min(last, std::floor(offsetOf(range.low)) + 2);
  }
  if (last <= first) {
    *end = *begin;
    return;
  }
  *end = *begin + static_cast<int>(last);
  *begin += static_cast<int>(first);
}

// What every row of a triangle shares.
struct TriangleConstants {
  const std::uint32_t* texels;
  int widthShift;  // texel row r starts at (r << widthShift) + r
  __m256i lanes;   // 0 .. 7
  __m256i uLanes, vLanes;
  __m256i uStep, vStep;
  __m256i maxU, maxV;  // clamp limits of u - 1/2 (linear) or of the texel index (point)
  CoordinateRange uRange, vRange;  // samples outside these add nothing
  double inverseUDx, inverseVDx;
};

// Texel index and, for linear filtering, the texel pair weights of eight
// pixels, then the sampled texels as 16-bit channels.
template <Texturing kTexturing>
inline Wide16 Sample(const TriangleConstants& k, int stride, __m256i u, __m256i v) {
  if constexpr (kTexturing == Texturing::Point) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i x = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(u, 16), zero), k.maxU);
    const __m256i y = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(v, 16), zero), k.maxV);
    const __m256i index = _mm256_add_epi32(_mm256_add_epi32(_mm256_sll_epi32(y, _mm_cvtsi32_si128(k.widthShift)), y), x);
    return Unpack(_mm256_i32gather_epi32(reinterpret_cast<const int*>(k.texels), index, 4));
  } else {
    // Clamping u - 1/2 to [0, (W - 1) << 16] gives the clamped texel pair
    // with the outer texel's weight zero (raster_types.h, TextureView).
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi32(kAttributeHalf);
    const __m256i su = _mm256_min_epi32(_mm256_max_epi32(_mm256_sub_epi32(u, half), zero), k.maxU);
    const __m256i sv = _mm256_min_epi32(_mm256_max_epi32(_mm256_sub_epi32(v, half), zero), k.maxV);
    const __m256i x = _mm256_srli_epi32(su, 16);
    const __m256i y = _mm256_srli_epi32(sv, 16);
    const __m256i index = _mm256_add_epi32(_mm256_add_epi32(_mm256_sll_epi32(y, _mm_cvtsi32_si128(k.widthShift)), y), x);
    const __m256i mask6 = _mm256_set1_epi32(kFilterOne - 1);
    const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(su, 16 - kFilterFractionBits), mask6);
    const __m256i fy = _mm256_and_si256(_mm256_srli_epi32(sv, 16 - kFilterFractionBits), mask6);
    const __m256i one = _mm256_set1_epi32(kFilterOne);
    // Byte weights (64 - fx, fx) repeated; word weights (64 - fy, fy).
    const __m256i pairX = _mm256_or_si256(_mm256_sub_epi32(one, fx), _mm256_slli_epi32(fx, 8));
    const __m256i wx = _mm256_or_si256(pairX, _mm256_slli_epi32(pairX, 16));
    const __m256i wy = _mm256_or_si256(_mm256_sub_epi32(one, fy), _mm256_slli_epi32(fy, 16));
    const __m256i interleave =
        _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10,
                         14, 11, 15);
    alignas(32) std::int32_t at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
    const std::uint32_t* row0 = k.texels;
    const std::uint32_t* row1 = k.texels + stride;
    const auto pair = [](const std::uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
    const auto four = [&](const std::uint32_t* row, int a, int b, int c, int d) {
      const __m128i low = _mm_unpacklo_epi64(pair(row + at[a]), pair(row + at[b]));
      const __m128i high = _mm_unpacklo_epi64(pair(row + at[c]), pair(row + at[d]));
      return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    };
    const auto filter = [&](int a, int b, int c, int d, __m256i pickX, __m256i pickYLow, __m256i pickYHigh) {
      const __m256i top = _mm256_shuffle_epi8(four(row0, a, b, c, d), interleave);
      const __m256i bottom = _mm256_shuffle_epi8(four(row1, a, b, c, d), interleave);
      const __m256i weightsX = _mm256_permutevar8x32_epi32(wx, pickX);
      const __m256i h0 = _mm256_maddubs_epi16(top, weightsX);
      const __m256i h1 = _mm256_maddubs_epi16(bottom, weightsX);
      const __m256i round = _mm256_set1_epi32(1 << (2 * kFilterFractionBits - 1));
      const __m256i even = _mm256_srai_epi32(
          _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(h0, h1), _mm256_permutevar8x32_epi32(wy, pickYLow)),
                           round),
          2 * kFilterFractionBits);
      const __m256i odd = _mm256_srai_epi32(
          _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(h0, h1), _mm256_permutevar8x32_epi32(wy, pickYHigh)),
                           round),
          2 * kFilterFractionBits);
      return _mm256_packus_epi32(even, odd);
    };
    return {filter(0, 1, 4, 5, _mm256_setr_epi32(0, 0, 1, 1, 4, 4, 5, 5), _mm256_setr_epi32(0, 0, 0, 0, 4, 4, 4, 4),
                   _mm256_setr_epi32(1, 1, 1, 1, 5, 5, 5, 5)),
            filter(2, 3, 6, 7, _mm256_setr_epi32(2, 2, 3, 3, 6, 6, 7, 7), _mm256_setr_epi32(2, 2, 2, 2, 6, 6, 6, 6),
                   _mm256_setr_epi32(3, 3, 3, 3, 7, 7, 7, 7))};
  }
}

template <Texturing kTexturing, Blending kBlending, bool kDepth>
void DrawTriangleAvx2(const TriangleSetup& t, const DrawState& s,
                                                      const RenderTarget& target, RowShare rows) {
  // Adding a black texel, or blending one of alpha 0, leaves the colour as
  // it is: spans are cut to where the texture is not so, unless the pixels
  // must still write their depth.
  constexpr bool kSkipEmptyTexels = kTexturing != Texturing::None && kBlending != Blending::Replace;
  const bool skipEmptyTexels = kSkipEmptyTexels && !(kDepth && s.depthWrite);
  TriangleConstants k;
  k.lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const int stride = s.texture.stride;
  if constexpr (kTexturing != Texturing::None) {
    k.texels = s.texture.texels;
    k.widthShift = __builtin_ctz(static_cast<unsigned>(s.texture.width));
    k.uLanes = _mm256_mullo_epi32(k.lanes, _mm256_set1_epi32(t.uDx));
    k.vLanes = _mm256_mullo_epi32(k.lanes, _mm256_set1_epi32(t.vDx));
    k.uStep = _mm256_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(t.uDx) * 8u));
    k.vStep = _mm256_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(t.vDx) * 8u));
    const bool linear = kTexturing == Texturing::Linear;
    k.maxU = _mm256_set1_epi32(linear ? (s.texture.width - 1) << 16 : s.texture.width - 1);
    k.maxV = _mm256_set1_epi32(linear ? (s.texture.height - 1) << 16 : s.texture.height - 1);
    if (skipEmptyTexels) {
      const TexelBox& box = kBlending == Blending::Add ? s.texture.colourBox : s.texture.alphaBox;
      if (box.x0 > box.x1) return;
      k.uRange = RangeTouching(box.x0, box.x1, s.texture.width, linear);
      k.vRange = RangeTouching(box.y0, box.y1, s.texture.height, linear);
      k.inverseUDx = t.uDx ? 1.0 / t.uDx : 0.0;
      k.inverseVDx = t.vDx ? 1.0 / t.vDx : 0.0;
    }
  }
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256 zLanes = _mm256_cvtepi32_ps(k.lanes);
  const __m256 zDx = _mm256_set1_ps(t.zDx);
  const __m256 zBase = _mm256_set1_ps(t.z);

  WalkSpans(t, target.width, rows, [&](int y, int x0, int x1) {
    const std::uint32_t oy = static_cast<std::uint32_t>(y - t.referenceY);
    if (skipEmptyTexels) {
      const std::uint32_t ox0 = static_cast<std::uint32_t>(x0 - t.referenceX);
      const std::uint32_t u0 = t.u + static_cast<std::uint32_t>(t.uDx) * ox0 + static_cast<std::uint32_t>(t.uDy) * oy;
      const std::uint32_t v0 = t.v + static_cast<std::uint32_t>(t.vDx) * ox0 + static_cast<std::uint32_t>(t.vDy) * oy;
      const int begin = x0;
      Narrow(k.uRange, static_cast<std::int32_t>(u0), t.uDx, k.inverseUDx, &x0, &x1);
      const std::uint32_t shift = static_cast<std::uint32_t>(x0 - begin);
      Narrow(k.vRange, static_cast<std::int32_t>(v0 + static_cast<std::uint32_t>(t.vDx) * shift), t.vDx, k.inverseVDx,
             &x0, &x1);
      if (x0 >= x1) return;
    }
    const std::uint32_t ox = static_cast<std::uint32_t>(x0 - t.referenceX);
    // The row's one diffuse colour, as bytes and as 16-bit channels.
    std::uint32_t diffuse = 0;
    for (int c = 0; c < 4; ++c) {
      diffuse |= ColourFromFixed(static_cast<std::int32_t>(t.colour[c] + static_cast<std::uint32_t>(t.colourDy[c]) * oy))
                 << (8 * c);
    }
    const __m256i diffuse16 = Unpack(_mm256_set1_epi32(static_cast<int>(diffuse))).low;
    // Untextured alpha blending: the source term is the same for the row.
    const __m256i sourceTimesAlpha = _mm256_mullo_epi16(diffuse16, AlphaOf(diffuse16));
    const __m256i inverseAlpha = _mm256_sub_epi16(_mm256_set1_epi16(255), AlphaOf(diffuse16));

    __m256i u = _mm256_setzero_si256(), v = _mm256_setzero_si256();
    if constexpr (kTexturing != Texturing::None) {
      u = _mm256_add_epi32(
          _mm256_set1_epi32(static_cast<std::int32_t>(t.u + static_cast<std::uint32_t>(t.uDx) * ox +
                                                      static_cast<std::uint32_t>(t.uDy) * oy)),
          k.uLanes);
      v = _mm256_add_epi32(
          _mm256_set1_epi32(static_cast<std::int32_t>(t.v + static_cast<std::uint32_t>(t.vDx) * ox +
                                                      static_cast<std::uint32_t>(t.vDy) * oy)),
          k.vLanes);
    }
    const __m256 zRow = _mm256_set1_ps(t.zDy * static_cast<float>(y - t.referenceY));
    std::uint32_t* row = target.colour + y * target.width;
    float* depthRow = kDepth ? target.depth + y * target.width : nullptr;

    for (int x = x0; x < x1; x += 8) {
      const int count = x1 - x;
      const __m256i inside =
          count >= 8 ? _mm256_set1_epi32(-1) : _mm256_cmpgt_epi32(_mm256_set1_epi32(count), k.lanes);
      __m256i write = inside;
      if constexpr (kDepth) {
        const __m256 dx = _mm256_add_ps(zLanes, _mm256_set1_ps(static_cast<float>(x - t.referenceX)));
        __m256 z = _mm256_add_ps(_mm256_add_ps(zBase, _mm256_mul_ps(zDx, dx)), zRow);
        z = _mm256_min_ps(_mm256_set1_ps(1.0f), _mm256_max_ps(_mm256_setzero_ps(), z));
        const __m256 stored = count >= 8 ? _mm256_loadu_ps(depthRow + x) : _mm256_maskload_ps(depthRow + x, inside);
        write = _mm256_and_si256(write, DepthMask(s.depthFunction, z, stored));
        if (s.depthWrite) {
          if (count >= 8) {
            _mm256_storeu_ps(depthRow + x, _mm256_blendv_ps(stored, z, _mm256_castsi256_ps(write)));
          } else {
            _mm256_maskstore_ps(depthRow + x, write, z);
          }
        }
      }
      if (_mm256_testz_si256(write, write)) {
        if constexpr (kTexturing != Texturing::None) {
          u = _mm256_add_epi32(u, k.uStep);
          v = _mm256_add_epi32(v, k.vStep);
        }
        continue;
      }
      __m256i* target8 = reinterpret_cast<__m256i*>(row + x);
      const __m256i destination = count >= 8 ? _mm256_loadu_si256(target8)
                                             : _mm256_maskload_epi32(reinterpret_cast<const int*>(row + x), inside);
      __m256i out;
      if constexpr (kTexturing == Texturing::None) {
        if constexpr (kBlending == Blending::Alpha) {
          const Wide16 d = Unpack(destination);
          out = Pack({Divide255(_mm256_add_epi16(sourceTimesAlpha, _mm256_mullo_epi16(d.low, inverseAlpha))),
                      Divide255(_mm256_add_epi16(sourceTimesAlpha, _mm256_mullo_epi16(d.high, inverseAlpha)))});
        } else if constexpr (kBlending == Blending::Add) {
          out = _mm256_adds_epu8(_mm256_set1_epi32(static_cast<int>(diffuse)), destination);
        } else {
          out = _mm256_set1_epi32(static_cast<int>(diffuse));
        }
      } else {
        Wide16 texel = Sample<kTexturing>(k, stride, u, v);
        texel.low = Divide255(_mm256_mullo_epi16(texel.low, diffuse16));
        texel.high = Divide255(_mm256_mullo_epi16(texel.high, diffuse16));
        if constexpr (kBlending == Blending::Alpha) {
          const Wide16 d = Unpack(destination);
          const __m256i aLow = AlphaOf(texel.low);
          const __m256i aHigh = AlphaOf(texel.high);
          const __m256i full = _mm256_set1_epi16(255);
          out = Pack({Divide255(_mm256_add_epi16(_mm256_mullo_epi16(texel.low, aLow),
                                                 _mm256_mullo_epi16(d.low, _mm256_sub_epi16(full, aLow)))),
                      Divide255(_mm256_add_epi16(_mm256_mullo_epi16(texel.high, aHigh),
                                                 _mm256_mullo_epi16(d.high, _mm256_sub_epi16(full, aHigh))))});
        } else if constexpr (kBlending == Blending::Add) {
          out = _mm256_adds_epu8(Pack(texel), destination);
        } else {
          out = Pack(texel);
        }
        u = _mm256_add_epi32(u, k.uStep);
        v = _mm256_add_epi32(v, k.vStep);
      }
      out = _mm256_or_si256(out, opaque);
      if (count >= 8) {
        _mm256_storeu_si256(target8, _mm256_blendv_epi8(destination, out, write));
      } else {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(row + x), write, out);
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
  if (!s.textured) {
    return WithBlending<Texturing::None>(blending, s.depthTest);
  }
  if (!ModulatesTextureByDiffuse(s.colourOperation, s.colourArg1, s.colourArg2) ||
      !ModulatesTextureByDiffuse(s.alphaOperation, s.alphaArg1, s.alphaArg2) || !s.clampU || !s.clampV ||
      s.magnification != s.minification) {
    return nullptr;
  }
  return s.magnification == Filter::Point ? WithBlending<Texturing::Point>(blending, s.depthTest)
                                          : WithBlending<Texturing::Linear>(blending, s.depthTest);
}

}  // namespace platform::d3d8
