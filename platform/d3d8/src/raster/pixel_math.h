// The arithmetic of one pixel, stated once. Every rasteriser path (the plain
// reference and the SIMD kernels) computes exactly these values, so their
// pictures agree to the bit.
//
// Channels are 8-bit integers 0..255; a colour word is 0xAARRGGBB, which in
// memory is the bytes blue, green, red, alpha (channel index 0..3).
#pragma once

#include <cstdint>

namespace platform::d3d8 {

// x / 255 rounded to nearest. 255 is odd, so there are no ties to break.
// Div255(n * 255) is n, so ONE/ONE blending is a plain saturating sum.
// The SIMD kernels divide in 16-bit lanes with shifts only: with y = x +
// 128, (y + (y >> 8)) >> 8 is the same for every x up to 255 * 255, and no
// intermediate reaches 65,536.
constexpr std::uint32_t Div255(std::uint32_t x) { return (x + 127) / 255; }

// Modulation of two channels: a * b / 255, rounded.
constexpr std::uint32_t Mul255(std::uint32_t a, std::uint32_t b) { return Div255(a * b); }

constexpr std::uint32_t Channel(std::uint32_t colour, int index) { return (colour >> (8 * index)) & 0xFFu; }

// Fixed-point formats of the interpolated quantities:
// - colour channels: 16.16 (channel value * 65536); a pixel's channel is
//   (value + 0x8000) >> 16 (arithmetic), clamped to 0..255;
// - texture coordinates: 16.16 in texels (u * width * 65536);
// - depth: a float, evaluated per pixel from its plane (never stepped).
constexpr int kAttributeFractionBits = 16;
constexpr std::int32_t kAttributeHalf = 1 << (kAttributeFractionBits - 1);

constexpr std::uint32_t ColourFromFixed(std::int32_t value) {
  const std::int32_t rounded = (value + kAttributeHalf) >> kAttributeFractionBits;
  return rounded < 0 ? 0u : rounded > 255 ? 255u : static_cast<std::uint32_t>(rounded);
}

// Linear filtering weighs the four texels around (su, sv) = (u, v) * size
// - 1/2 (16.16, clamped first where addressing clamps) with weights taken
// from 15 of the coordinate's 16 fraction bits, in units of 1/16384. Each
// product is truncated to 1/64 of a channel and the sum rounded once: a
// channel lies within 0.2 of the exact bilinear value before that
// rounding, so within 1 after it. The weights always sum to 16384, so a
// footprint of equal texels gives that texel exactly. (Six-bit weights, as
// byte multiplies want them, missed by up to 5.)
//   fx = (su & 0xFFFF) >> 1, gx = 32768 - fx, likewise fy and gy;
//   w00 = gx * gy >> 16, w10 = fx * gy >> 16, w01 = gx * fy >> 16,
//   w11 = 16384 - w00 - w10 - w01;
//   channel = ((t00 * w00 >> 8) + (t10 * w10 >> 8) + (t01 * w01 >> 8)
//              + (t11 * w11 >> 8) + 32) >> 6.
// The SIMD kernels compute t * w >> 8 as the high half of (t << 8) * w in
// 16-bit lanes.
constexpr std::uint32_t kFilterWeightOne = 16384;

struct FilterWeights {
  std::uint32_t w00, w10, w01, w11;
};

constexpr FilterWeights FilterWeightsAt(std::int32_t su, std::int32_t sv) {
  const std::uint32_t fx = (static_cast<std::uint32_t>(su) & 0xFFFFu) >> 1;
  const std::uint32_t fy = (static_cast<std::uint32_t>(sv) & 0xFFFFu) >> 1;
  const std::uint32_t gx = 32768 - fx;
  const std::uint32_t gy = 32768 - fy;
  const std::uint32_t w00 = (gx * gy) >> 16;
  const std::uint32_t w10 = (fx * gy) >> 16;
  const std::uint32_t w01 = (gx * fy) >> 16;
  return {w00, w10, w01, kFilterWeightOne - w00 - w10 - w01};
}

constexpr std::uint32_t BilinearChannel(std::uint32_t t00, std::uint32_t t10, std::uint32_t t01, std::uint32_t t11,
                                        const FilterWeights& w) {
  const std::uint32_t sum =
      ((t00 * w.w00) >> 8) + ((t10 * w.w10) >> 8) + ((t01 * w.w01) >> 8) + ((t11 * w.w11) >> 8);
  return (sum + 32) >> 6;
}

}  // namespace platform::d3d8
