/*
 * Checks that RoundToInt rounds halves to the even neighbour, and that AllocateBlock always
 * returns zeroed memory, even after earlier blocks were dirtied and released, including a non-null
 * block for size 0.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "runtime.h"

namespace {

TEST(RoundToInt, RoundsHalfToEven) {
  struct Case {
    double value;
    std::int64_t expected;
  };
  const Case cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-1.5, -2}, {-2.5, -2},
                        {-0.6, -1}, {0.49999997, 0}, {254.5, 254}, {255.5, 256}};
  for (const Case& c : cases) EXPECT_EQ(RoundToInt(c.value), c.expected) << c.value;
}

// The size grows by 40 bytes each round, and every block is filled with 0xA5 before release, so
// any reused memory must be zeroed again.
TEST(MemoryBlock, ComesZeroFilledWhateverWasReleasedBefore) {
  for (int round = 0; round < 50; ++round) {
    const std::size_t size = 64 + round * 40;
    auto* block = static_cast<unsigned char*>(AllocateBlock(size));
    for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(block[i], 0) << "round " << round << " byte " << i;
    std::memset(block, 0xA5, size);
    ReleaseBlock(block);
  }
}

TEST(MemoryBlock, OfSizeZeroIsAValidBlock) {
  void* block = AllocateBlock(0);
  ASSERT_NE(block, nullptr);
  ReleaseBlock(block);
}

}  // namespace
