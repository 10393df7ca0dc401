// FNV-1a, 64 bits: a plain, well-known hash for telling golden files apart
// (not for security; we have no cryptographic library and need none).
#pragma once

#include <array>
#include <cstdint>
#include <span>

constexpr std::uint64_t Fnv1a64(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  for (const std::uint8_t byte : bytes) {
    hash ^= byte;
    hash *= 0x100000001B3u;
  }
  return hash;
}

// The published values for "" and "foobar".
static_assert(Fnv1a64({}) == 0xCBF29CE484222325u);
static_assert(Fnv1a64(std::array<std::uint8_t, 6>{'f', 'o', 'o', 'b', 'a', 'r'}) == 0x85944171F73967E8u);
