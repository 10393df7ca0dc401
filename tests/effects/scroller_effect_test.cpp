// The scroller as a whole: sizes from the device, the failures of Init and
// the destructor after them, the first eighteen lines and their bands, and
// its share of the random sequence.
#include <gdi_offline.h>

#include <cstring>
#include <numbers>
#include <string>

#include "random.h"
#include "scroller_test_fixture.h"

namespace {

struct SizeCase {
  DWORD maxTextureWidth;
  int textureSize;
  int fontHeight;
  int wrapWidth;
};

class ScrollerSizes : public ScrollerTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ScrollerSizes, FollowTheLargestTextureWidth) {
  const SizeCase c = GetParam();
  offline::ScriptMaxTextureSize(c.maxTextureWidth);
  InitAndStartClock();
  EXPECT_EQ(Scroller().textureSize, c.textureSize);
  EXPECT_EQ(Scroller().fontHeight, c.fontHeight);
  EXPECT_EQ(Scroller().wrapWidth, c.wrapWidth);

  D3DSURFACE_DESC desc = {};
  ASSERT_EQ(Scroller().texture->GetLevelDesc(0, &desc), D3D_OK);
  EXPECT_EQ(desc.Width, static_cast<UINT>(c.textureSize));
  EXPECT_EQ(desc.Height, static_cast<UINT>(c.textureSize));
  EXPECT_EQ(desc.Format, D3DFMT_R5G6B5);
  EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
  EXPECT_EQ(Scroller().texture->GetLevelCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Widths, ScrollerSizes,
                         ::testing::Values(SizeCase{2048, 512, 16, 350}, SizeCase{512, 512, 16, 350},
                                           SizeCase{511, 256, 8, 256}, SizeCase{256, 256, 8, 256}),
                         [](const auto& info) { return "MaxTextureWidth" + std::to_string(info.param.maxTextureWidth); });

// Every failure comes before the first line record: the destructor (run by
// TearDown) then frees only what exists.
TEST_F(ScrollerTest, InitFailsBelowATextureWidthOf256) {
  offline::ScriptMaxTextureSize(255);
  EXPECT_EQ(Scroller().Init(), -1);
  EXPECT_EQ(Scroller().texture, nullptr);
  EXPECT_NE(Scroller().tiles, nullptr);
  EXPECT_EQ(Scroller().lineCount, 0);
}

TEST_F(ScrollerTest, InitFailsWhenTheTextureCannotBeCreated) {
  offline::ScriptFailure(offline::Call::CreateTexture, 1);
  EXPECT_EQ(Scroller().Init(), -1);
  EXPECT_EQ(Scroller().texture, nullptr);
  EXPECT_EQ(Scroller().lineCount, 0);
}

TEST_F(ScrollerTest, InitFailsWhenTheFontCannotBeMade) {
  offline::HideSystemFonts(true);
  EXPECT_EQ(Scroller().Init(), -1);
  offline::HideSystemFonts(false);
  EXPECT_NE(Scroller().texture, nullptr);
  EXPECT_EQ(Scroller().lineCount, 0);
  EXPECT_EQ(Scroller().firstLine, nullptr);
}

TEST_F(ScrollerTest, FirstEighteenLinesStandBelowTheWindowWithBandsInTurn) {
  InitAndStartClock();
  const std::vector<ScrollLine*> ring = Ring();
  ASSERT_GE(ring.size(), 20u);
  EXPECT_EQ(Scroller().topLine, Scroller().firstLine);
  for (std::size_t n = 0; n < ring.size(); ++n) {
    SCOPED_TRACE(n);
    if (n < 18) {
      EXPECT_EQ(ring[n]->active, 1);
      EXPECT_EQ(ring[n]->y, 260.0f + 16.0f * static_cast<float>(n));
      EXPECT_EQ(ring[n]->textureRow, n == 0 ? 496 : 16 * static_cast<int>(n - 1));
      const float top = static_cast<float>(ring[n]->textureRow) / 512.0f;
      const float bottom = static_cast<float>(ring[n]->textureRow + 16) / 512.0f;
      EXPECT_EQ(ring[n]->vertices[0].v, top);
      EXPECT_EQ(ring[n]->vertices[1].v, top);
      EXPECT_EQ(ring[n]->vertices[2].v, bottom);
      EXPECT_EQ(ring[n]->vertices[3].v, bottom);
    } else {
      EXPECT_EQ(ring[n]->active, 0);
    }
  }
  EXPECT_EQ(Scroller().nextTextureRow, 272);
}

TEST_F(ScrollerTest, SmallTextureHandsOutBandsOfEightRows) {
  offline::ScriptMaxTextureSize(256);
  InitAndStartClock();
  const std::vector<ScrollLine*> ring = Ring();
  EXPECT_EQ(ring[0]->textureRow, 248);
  for (int n = 1; n < 18; ++n) EXPECT_EQ(ring[n]->textureRow, 8 * (n - 1)) << n;
  EXPECT_EQ(Scroller().nextTextureRow, 136);
  // The right-hand u covers the whole texture width.
  EXPECT_EQ(ring[0]->vertices[1].u, 1.0f);
}

TEST_F(ScrollerTest, LaysOutTheEmbeddedTextWithTheTahomaFont) {
  InitAndStartClock();
  const std::vector<ScrollLine*> ring = Ring();
  // The title lines stand alone; the paragraph lines are wrapped, so the
  // ring is longer than the text's 54 lines of its own.
  EXPECT_STREQ(ring[0]->text, "~ V E L K A R I O N ~");
  EXPECT_STREQ(ring[1]->text, "Code: Tamrek");
  EXPECT_STREQ(ring[2]->text, "Gfx: Olvanix");
  EXPECT_STREQ(ring[3]->text, "Zik: Sumbrelo");
  EXPECT_STREQ(ring[4]->text, "");
  EXPECT_GT(ring.size(), 54u);
  for (const ScrollLine* line : ring) {
    EXPECT_LT(line->width, 350) << line->text;
    // Every glyph of the text is at least one pixel wide plus the gap.
    EXPECT_GE(line->width, 2 * static_cast<int>(std::strlen(line->text))) << line->text;
  }
}

// The backdrop takes the draws after those before it (the galaxy's), three
// a tile in the order phase, magnitude, sign: 720 in all. A tile's start
// phase is its draw's share of 32,767 of the table's 2,048 steps; its speed
// 0.7 to 2.7 radians per second (0.2 to 2.2 by the magnitude draw, plus
// 0.5), forwards when the sign draw is odd, in table steps per second.
TEST_F(ScrollerTest, BackdropTakesTheNext720RandomDraws) {
  const int earlier = rand15();  // stands in for the galaxy's draws
  InitAndStartClock();
  const int after = rand15();

  SeedRand15(4357);
  EXPECT_EQ(rand15(), earlier);
  const double stepsPerRadian = 2048.0 / (2.0 * std::numbers::pi);
  for (int n = 0; n < 240; ++n) {
    SCOPED_TRACE(n);
    const BackdropTile& tile = Scroller().tiles[n];
    const int phaseDraw = rand15();
    const int magnitudeDraw = rand15();
    const int signDraw = rand15();
    EXPECT_NEAR(tile.phase, 2048.0 * phaseDraw / 32767.0, 1e-3);
    const double radiansPerSecond = 2.0 * (magnitudeDraw / 32767.0 + 0.1) + 0.5;
    EXPECT_NEAR(tile.speed, (signDraw % 2 == 1 ? 1.0 : -1.0) * radiansPerSecond * stepsPerRadian, 1e-2);
  }
  EXPECT_EQ(rand15(), after);
}

}  // namespace
