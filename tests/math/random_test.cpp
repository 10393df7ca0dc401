/*
 * Checks rand15 and the two distributions drawn from it against the low 15 bits of the published
 * MT19937 outputs for seed 4357. Every test counts calls from the first draw of that sequence, so
 * each relies on the sequence starting afresh for it. SkipDraws moves the shared sequence forward
 * to the call a check needs.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "random.h"

namespace {

// One published output: the call that gives it, and the full 32-bit value, of which rand15 must
// return the low 15 bits.
struct PublishedOutput {
  int call;  // 1-based
  std::uint32_t value;
};

// Outputs of the 1998 MT19937 reference code (mt19937int.c, sgenrand(4357)),
// as published with it and in its test suites. Calls 624/625 and 1248/1249
// straddle the first two regenerations of the state.
constexpr PublishedOutput kPublished[] = {
    {1, 3510405877u},     {2, 4290933890u},    {3, 2191955339u},    {4, 564929546u},
    {5, 152112058u},      {8, 268830360u},     {16, 1452005258u},   {32, 675678546u},
    {64, 1413475797u},    {128, 979144237u},   {256, 2950091998u},  {512, 3769042770u},
    {624, 730882493u},    {625, 2222118351u},  {1024, 1198529401u}, {1248, 3705639611u},
    {1249, 1244107692u},  {2048, 1984791300u}, {4096, 1074066123u}, {8192, 1445832134u},
    {16384, 2454186801u},
};

// Where the sequence first reaches its extremes (low 15 bits of the
// reference outputs): call 1855 gives 32767, call 27746 gives 0.
constexpr int kFirstCallGivingMax = 1855;
constexpr int kFirstCallGivingZero = 27746;

// A count of zero or less draws nothing, so a call already reached is not skipped past.
void SkipDraws(int count) {
  for (int i = 0; i < count; ++i) rand15();
}

TEST(Rand15, FollowsThePublishedSequenceAcrossRegenerations) {
  int call = 0;
  for (const PublishedOutput& expected : kPublished) {
    // Draws every call between the last one checked and this one. For example, after call 5 the
    // next entry is call 8, so 8 - 1 - 5 = 2 draws (calls 6 and 7) go by first.
    SkipDraws(expected.call - 1 - call);
    const int value = rand15();
    call = expected.call;
    EXPECT_EQ(value, static_cast<int>(expected.value & 0x7FFFu)) << "call " << call;
  }
}

TEST(Rand15, ReachesBothEndsOfItsRange) {
  SkipDraws(kFirstCallGivingMax - 1);
  EXPECT_EQ(rand15(), 32767);
  // After call 1855 has been drawn, skipping 27746 - 1855 - 1 draws makes the next draw call
  // 27746.
  SkipDraws(kFirstCallGivingZero - kFirstCallGivingMax - 1);
  EXPECT_EQ(rand15(), 0);
}

TEST(Rand15, ExplicitSeedWithTheDefaultRestartsTheSequence) {
  SkipDraws(700);
  SeedRand15(4357);
  EXPECT_EQ(rand15(), static_cast<int>(kPublished[0].value & 0x7FFFu));
  EXPECT_EQ(rand15(), static_cast<int>(kPublished[1].value & 0x7FFFu));
}

// If either distribution took more or fewer than one draw, the next rand15 would not be call 3.
TEST(Distributions, EachTakesExactlyOneDraw) {
  RandomRamp(30.0f);
  RandomCauchy(750.0f);
  EXPECT_EQ(rand15(), static_cast<int>(kPublished[2].value & 0x7FFFu));
}

TEST(RandomRamp, GivesZeroForDrawZeroAndExactlyXForTheLargestDraw) {
  SkipDraws(kFirstCallGivingMax - 1);
  EXPECT_EQ(RandomRamp(30.0f), 30.0f);
  SkipDraws(kFirstCallGivingZero - kFirstCallGivingMax - 1);
  EXPECT_EQ(RandomRamp(30.0f), 0.0f);
}

// Call 1855 gives the largest draw, 32767, which must map to just under 750; call 27746 gives draw
// 0, which must map to exactly 0.
TEST(RandomCauchy, GivesZeroForDrawZeroAndJustBelowXForTheLargestDraw) {
  SkipDraws(kFirstCallGivingMax - 1);
  const float top = RandomCauchy(750.0f);
  EXPECT_LT(top, 750.0f);
  EXPECT_GT(top, 749.9f);
  SkipDraws(kFirstCallGivingZero - kFirstCallGivingMax - 1);
  EXPECT_EQ(RandomCauchy(750.0f), 0.0f);
}

}  // namespace
