// Eight pixels at a time with AVX2: channel arithmetic, depth comparison
// and texture sampling, each giving exactly the values of pixel_math.h.
// Included only where AVX2 code is compiled (avx2_kernels.cpp).
//
// Layout: eight 0xAARRGGBB pixels fill one register. For 16-bit channel
// arithmetic they are split into "low" = pixels 0, 1, 4, 5 and "high" =
// pixels 2, 3, 6, 7, the order in which unpacking bytes within 128-bit
// lanes puts them; packing restores the natural order.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "pixel_math.h"
#include "raster_types.h"
#include "triangle_setup.h"

namespace platform::d3d8 {

// Internal linkage: these exist only in the AVX2 kernel file.
namespace {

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

inline Wide16 Modulate(Wide16 a, __m256i b) {
  return {Divide255(_mm256_mullo_epi16(a.low, b)), Divide255(_mm256_mullo_epi16(a.high, b))};
}

// Each pixel's alpha in all four of its channels.
inline __m256i AlphaOf(__m256i channels) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(channels, 0xFF), 0xFF);
}

// source * alpha + destination * (255 - alpha), divided by 255.
inline __m256i BlendByAlpha(Wide16 source, __m256i destination) {
  const Wide16 d = Unpack(destination);
  const __m256i full = _mm256_set1_epi16(255);
  const auto blend = [full](__m256i s, __m256i d16) {
    const __m256i a = AlphaOf(s);
    return Divide255(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d16, _mm256_sub_epi16(full, a))));
  };
  return Pack({blend(source.low, d.low), blend(source.high, d.high)});
}

// The comparisons of DepthPasses, NaN included.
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

enum class Texturing { None, Point, Linear };

// Samples a clamped texture at eight pixels' 16.16 texel coordinates.
template <Texturing kTexturing>
class Sampler {
 public:
  struct Place {
    __m256i u, v;  // clamped: u - 1/2 and v - 1/2 (linear) or the texel indices (point)
  };

  explicit Sampler(const TextureView& texture)
      : texels_(texture.texels),
        footprints_(texture.footprints),
        content_(texture.footprintContent),
        stride_(texture.stride) {
    if constexpr (kTexturing == Texturing::None) return;
    widthShift_ = _mm_cvtsi32_si128(__builtin_ctz(static_cast<unsigned>(texture.width)));
    // Linear filtering clamps u - 1/2 to [0, (W - 1) << 16]: the texel
    // pair is then clamped too, the outer texel weighing zero (raster_types.h,
    // TextureView). Point sampling clamps the texel index.
    const bool linear = kTexturing == Texturing::Linear;
    maxU_ = _mm256_set1_epi32(linear ? (texture.width - 1) << 16 : texture.width - 1);
    maxV_ = _mm256_set1_epi32(linear ? (texture.height - 1) << 16 : texture.height - 1);
  }

  Place Find(__m256i u, __m256i v) const {
    const __m256i zero = _mm256_setzero_si256();
    if constexpr (kTexturing == Texturing::Point) {
      return {_mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(u, 16), zero), maxU_),
              _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(v, 16), zero), maxV_)};
    } else {
      const __m256i half = _mm256_set1_epi32(kAttributeHalf);
      return {_mm256_min_epi32(_mm256_max_epi32(_mm256_sub_epi32(u, half), zero), maxU_),
              _mm256_min_epi32(_mm256_max_epi32(_mm256_sub_epi32(v, half), zero), maxV_)};
    }
  }

  // Linear filtering: where each pixel's footprint is and how it is weighed.
  struct Footprints {
    __m256i wx, wy;
    alignas(32) std::int32_t at[8];  // index of each pixel's top-left texel
  };

  Wide16 Sample(const Place& p) const {
    if constexpr (kTexturing == Texturing::Point) {
      return Unpack(_mm256_i32gather_epi32(reinterpret_cast<const int*>(texels_), Index(p.u, p.v), 4));
    } else {
      return Sample(Locate(p));
    }
  }

  Footprints Locate(const Place& p) const {
    const __m256i mask = _mm256_set1_epi32(kFilterOne - 1);
    const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(p.u, 16 - kFilterFractionBits), mask);
    const __m256i fy = _mm256_and_si256(_mm256_srli_epi32(p.v, 16 - kFilterFractionBits), mask);
    const __m256i one = _mm256_set1_epi32(kFilterOne);
    // Byte weights (64 - fx, fx) four times; word weights (64 - fy, fy).
    const __m256i pairX = _mm256_or_si256(_mm256_sub_epi32(one, fx), _mm256_slli_epi32(fx, 8));
    Footprints f;
    f.wx = _mm256_or_si256(pairX, _mm256_slli_epi32(pairX, 16));
    f.wy = _mm256_or_si256(_mm256_sub_epi32(one, fy), _mm256_slli_epi32(fy, 16));
    // Plain loads of each pixel's footprint beat gathers here.
    _mm256_store_si256(reinterpret_cast<__m256i*>(f.at), _mm256_add_epi32(_mm256_sll_epi32(_mm256_srli_epi32(p.v, 16), widthShift_),
                                                                          _mm256_srli_epi32(p.u, 16)));
    return f;
  }

  Wide16 Sample(const Footprints& f) const {
    return {_mm256_packus_epi32(Filter<0>(f), Filter<1>(f)), _mm256_packus_epi32(Filter<2>(f), Filter<3>(f))};
  }

  // No footprint holds any of `content` (raster_types.h): one byte each,
  // far cheaper than filtering.
  bool Lacks(const Footprints& f, std::uint8_t content) const {
    const std::uint8_t* held = content_;
    const unsigned any = held[f.at[0]] | held[f.at[1]] | held[f.at[2]] | held[f.at[3]] | held[f.at[4]] |
                         held[f.at[5]] | held[f.at[6]] | held[f.at[7]];
    return (any & content) == 0;
  }

 private:
  __m256i Index(__m256i x, __m256i y) const {
    return _mm256_add_epi32(_mm256_add_epi32(_mm256_sll_epi32(y, widthShift_), y), x);
  }

  // Pixels p (low lane) and p + 4 (high lane), as 32-bit channels. Their
  // weights sit in lane p of each 128-bit half: an in-lane broadcast.
  template <int p>
  __m256i Filter(const Footprints& f) const {
    const auto footprint = [&](int i) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(footprints_ + 4 * static_cast<std::size_t>(f.at[i])));
    };
    const __m256i texels = _mm256_inserti128_si256(_mm256_castsi128_si256(footprint(p)), footprint(p + 4), 1);
    constexpr int kBroadcast = p * 0x55;
    // (top, bottom) sums of each channel, then paired for the word weights.
    const __m256i rows = _mm256_maddubs_epi16(texels, _mm256_shuffle_epi32(f.wx, kBroadcast));
    const __m256i pairs = _mm256_shuffle_epi8(
        rows, _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0, 1, 8, 9, 2, 3, 10, 11, 4, 5,
                               12, 13, 6, 7, 14, 15));
    const __m256i round = _mm256_set1_epi32(1 << (2 * kFilterFractionBits - 1));
    return _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(pairs, _mm256_shuffle_epi32(f.wy, kBroadcast)), round),
                             2 * kFilterFractionBits);
  }

  const std::uint32_t* texels_;
  const std::uint32_t* footprints_;
  const std::uint8_t* content_;
  int stride_;
  __m128i widthShift_{};  // texel row r starts at (r << widthShift) + r
  __m256i maxU_{}, maxV_{};
};

}  // namespace

}  // namespace platform::d3d8
