// The credit cycle: slide in, hold, slide out, six seconds a line, driven by
// exact frame steps.
#include "logo_test_fixture.h"

namespace {

class LogoCreditsTest : public LogoTest {
 protected:
  void SetUp() override {
    LogoTest::SetUp();
    InitAndStartClock();
  }

  // The first frame starts line 0; the frame six seconds later line 1.
  void StartLineOne() {
    FrameAfterSeconds(0.5);
    ASSERT_EQ(logo->creditIndex, 0);
    FrameAfterSeconds(6.0);
    ASSERT_EQ(logo->creditIndex, 1);
    ASSERT_EQ(logo->creditTime, 0.0f);
  }

  // The texture window of line k: its w columns, from the centre of its
  // first texel row to its lower boundary.
  void ExpectTextureWindowOf(int line) {
    const auto quad = CreditQuad();
    const float base = static_cast<float>(16 * line + 128) / 256.0f;
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(quad[i].u, i % 2 ? LineWidth(line) / 256.0f : 0.0f);
      EXPECT_EQ(quad[i].v, i < 2 ? base + 1.0f / 512.0f : base + 1.0f / 16.0f);
      EXPECT_EQ(quad[i].y, i < 2 ? 432.0f : 448.0f);
      EXPECT_EQ(quad[i].z, 0.0f);
      EXPECT_EQ(quad[i].rhw, 1.0f);
    }
  }
};

TEST_F(LogoCreditsTest, NothingOfTheCreditsShowsForTheFirstSixSeconds) {
  // Frame n at n/60 s; line 0, the empty line, begins at the first frame.
  for (int n = 1; n <= 360; ++n) {
    FrameAfter(n * kCountsPerSecond / 60 - now);
    ASSERT_EQ(logo->creditIndex, 0) << n;
    ASSERT_EQ(Width(), 0.0f) << n;
  }
  FrameAfter(361 * kCountsPerSecond / 60 - now);
  EXPECT_EQ(logo->creditIndex, 1);
  EXPECT_EQ(Width(), LineWidth(1));
}

TEST_F(LogoCreditsTest, ALineEntersHalfBeyondTheRightEdgeTransparent) {
  StartLineOne();
  const auto quad = CreditQuad();
  const float w = LineWidth(1);
  EXPECT_EQ(quad[0].x, 640.0f - (w + 16.0f) / 2.0f);
  EXPECT_EQ(quad[2].x, quad[0].x);
  EXPECT_EQ(quad[1].x, quad[0].x + w);
  EXPECT_EQ(quad[3].x, quad[1].x);
  for (const ColouredTexturedVertex& vertex : quad) EXPECT_EQ(vertex.colour, 0u);
  ExpectTextureWindowOf(1);
}

TEST_F(LogoCreditsTest, TheSlideInEndsExactlyWhereTheHoldPlacesTheLine) {
  StartLineOne();
  const float w = LineWidth(1);
  FrameAfter(2 * kCountsPerSecond - 1);  // the last unit of the slide-in
  EXPECT_GT(Left(), 624.0f - w);
  EXPECT_NEAR(Left(), 624.0f - w, 0.001f);
  EXPECT_EQ(CreditQuad()[0].colour, 0xFFFFFFFFu);  // 255 by rounding

  FrameAfter(1);
  const auto quad = CreditQuad();
  EXPECT_EQ(quad[0].x, 624.0f - w);
  EXPECT_EQ(quad[1].x, 624.0f);
  EXPECT_EQ(quad[3].colour, 0xFFFFFFFFu);
  FrameAfterSeconds(2.5);  // still holding at t = 4.5
  EXPECT_EQ(Left(), 624.0f - w);
}

TEST_F(LogoCreditsTest, FadesFollowTheTimeWithinTheLine) {
  StartLineOne();
  const struct {
    double step;
    D3DCOLOR colour;
  } cases[] = {
      {0.5, 0x40404040},   // 63.75 rounds to 64
      {0.5, 0x80808080},   // 127.5 rounds to even, 128
      {3.0, 0xFFFFFFFF},   // hold
      {1.25, 0xBFBFBFBF},  // (6 - 5.25) x 255 = 191.25
      {0.5, 0x40404040},   // 63.75
  };
  for (const auto& c : cases) {
    FrameAfterSeconds(c.step);
    EXPECT_EQ(CreditQuad()[0].colour, c.colour) << logo->creditTime;
  }
}

TEST_F(LogoCreditsTest, AStepOfSixSecondsOrMoreAdvancesOneLineAndStartsItAtZero) {
  StartLineOne();
  FrameAfterSeconds(1.0);
  int expected = 1;
  for (double step : {6.0, 6.5, 13.0, 100.0, 6.0}) {
    SCOPED_TRACE(step);
    FrameAfterSeconds(step);
    expected = (expected + 1) % 4;
    ASSERT_EQ(logo->creditIndex, expected);
    EXPECT_EQ(logo->creditTime, 0.0f);
    EXPECT_EQ(Left(), 640.0f - (LineWidth(expected) + 16.0f) / 2.0f);
    ExpectTextureWindowOf(expected);
  }
}

TEST_F(LogoCreditsTest, AJumpFromSlideInToSlideOutMovesOnFromWhereTheSlideInLeftIt) {
  StartLineOne();
  FrameAfterSeconds(1.0);
  const auto before = CreditQuad();
  FrameAfterSeconds(4.5);  // t = 5.5
  const auto after = CreditQuad();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i].x, before[i].x - 2.0f) << i;
  EXPECT_EQ(after[0].colour, 0x80808080u);  // 127.5 rounds to 128
}

TEST_F(LogoCreditsTest, TheSlideOutCoversAboutTwoPixelsPerFrameOfItsSecond) {
  for (int fps : {60, 200}) {
    SCOPED_TRACE(fps);
    // Line 1 held at t = 4, then at exactly t = 5: still where the hold put
    // it.
    logo->creditIndex = 3;
    logo->creditTime = 10.0f;
    FrameAfterSeconds(0.5);
    FrameAfterSeconds(6.0);
    ASSERT_EQ(logo->creditIndex, 1);
    FrameAfterSeconds(4.0);
    FrameAfterSeconds(1.0);
    const float held = Left();
    ASSERT_EQ(held, 624.0f - LineWidth(1));

    float last = held;
    for (int frame = 1; logo->creditIndex == 1; ++frame) {
      last = Left();
      FrameAfter(frame * kCountsPerSecond / fps - (frame - 1) * kCountsPerSecond / fps);
    }
    // Frames at 5 + k/N for k = 1 .. N - 1 move 4k/N each: 2(N - 1) in all.
    EXPECT_NEAR(held - last, 2.0 * (fps - 1), 1.0);
  }
}

TEST_F(LogoCreditsTest, AFrameWhoseQuadCannotBeLockedLeavesTheCreditsAsTheyWere) {
  StartLineOne();
  FrameAfterSeconds(1.0);
  const auto before = CreditQuad();
  offline::ScriptFailure(offline::Call::VertexBufferLock, 1);
  FrameAfterSeconds(0.5);
  EXPECT_EQ(logo->creditTime, 1.0f);
  EXPECT_EQ(logo->creditIndex, 1);
  EXPECT_EQ(std::memcmp(CreditQuad().data(), before.data(), sizeof before), 0);
  FrameAfterSeconds(0.5);
  EXPECT_EQ(logo->creditTime, 1.5f);
}

}  // namespace
