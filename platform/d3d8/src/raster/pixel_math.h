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
constexpr std::uint32_t Div255(std::uint32_t x) { return (x + 127) / 255; }

// The same for x <= 255 * 255 with shifts only; the SIMD kernels use this
// form in 16-bit lanes (every intermediate stays below 65,536).
constexpr std::uint32_t Div255Shifts(std::uint32_t x) {
  const std::uint32_t y = x + 128;
  return (y + (y >> 8)) >> 8;
}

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

// Linear filtering weighs the four texels around u * W - 1/2 with 6-bit
// fractions (1/64 texel): the SIMD kernels multiply texel bytes by signed
// byte weights, and both weights 64 - f and f must fit in 7 bits. One
// rounding at the end:
//   h0 = t00 * (64 - fx) + t10 * fx,  h1 = t01 * (64 - fx) + t11 * fx,
//   texel = (h0 * (64 - fy) + h1 * fy + 2048) >> 12.
constexpr int kFilterFractionBits = 6;
constexpr std::int32_t kFilterOne = 1 << kFilterFractionBits;

constexpr std::uint32_t FilterFraction(std::int32_t texelCoordinateMinusHalf) {
  return static_cast<std::uint32_t>(texelCoordinateMinusHalf >> (kAttributeFractionBits - kFilterFractionBits)) &
         (kFilterOne - 1);
}

constexpr std::uint32_t BilinearChannel(std::uint32_t t00, std::uint32_t t10, std::uint32_t t01, std::uint32_t t11,
                                        std::uint32_t fx, std::uint32_t fy) {
  const std::uint32_t h0 = t00 * (kFilterOne - fx) + t10 * fx;
  const std::uint32_t h1 = t01 * (kFilterOne - fx) + t11 * fx;
  return (h0 * (kFilterOne - fy) + h1 * fy + (1u << (2 * kFilterFractionBits - 1))) >> (2 * kFilterFractionBits);
}

}  // namespace platform::d3d8
