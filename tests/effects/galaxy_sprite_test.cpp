/*
 * Checks the embedded star sprite: a 32 × 32 image of little-endian 16-bit R5G6B5 texels showing a
 * grey figure on black.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "assets.h"

namespace {

constexpr int kSize = 32;

struct Texel {
  int red, green, blue;  // 5, 6 and 5 bits
};

Texel TexelAt(int column, int row) {
  const int offset = (row * kSize + column) * 2;
  // Each texel is two bytes, low byte first.
  const int word = StarSprite[offset] | (StarSprite[offset + 1] << 8);
  return {word >> 11, (word >> 5) & 0x3F, word & 0x1F};
}

bool RowIsBlack(int row) {
  for (int column = 0; column < kSize; ++column) {
    const Texel t = TexelAt(column, row);
    if (t.red || t.green || t.blue) return false;
  }
  return true;
}

// 32 × 32 texels × 2 bytes = 2048.
TEST(StarSprite, IsThirtyTwoSquareR5G6B5) { EXPECT_EQ(StarSpriteSize, 2048u); }

TEST(StarSprite, IsGreyOnBlackFillingRowsSixToTwentyFive) {
  for (int row = 0; row < kSize; ++row) {
    const bool inFigure = row >= 6 && row <= 25;
    EXPECT_EQ(RowIsBlack(row), !inFigure) << "row " << row;
  }
  int brightest = 0;
  for (int row = 0; row < kSize; ++row) {
    for (int column = 0; column < kSize; ++column) {
      const Texel t = TexelAt(column, row);
      // Grey: equal red and blue, and green (6 bits) the same brightness to
      // within one 5-bit step.
      EXPECT_EQ(t.red, t.blue) << column << "," << row;
      // Cross-multiplying compares green/63 with red/31. For example, red 16 and green 32 give
      // |2016 − 1008| ... |32·31 − 16·63| = 16, which is within one 5-bit step (63).
      EXPECT_LE(std::abs(t.green * 31 - t.red * 63), 63) << column << "," << row;
      brightest = std::max(brightest, t.green);
    }
  }
  // The core reaches full brightness.
  EXPECT_EQ(brightest, 63);
}

}  // namespace
