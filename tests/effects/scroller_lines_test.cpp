// The scroll lines: a line's band in the texture, the upward motion, the
// fade, recycling at the top and the bands handed out in turn.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "display.h"
#include "scroller_test_fixture.h"

namespace {

constexpr std::uint16_t kPattern = 0x1234;

// The texture's texels as rows of `size`, whatever the pitch.
std::vector<std::uint16_t> ReadTexture(IDirect3DTexture8* texture, int size) {
  std::vector<std::uint16_t> texels(static_cast<std::size_t>(size) * size);
  D3DLOCKED_RECT locked = {};
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  for (int r = 0; r < size; ++r)
    std::memcpy(&texels[static_cast<std::size_t>(r) * size], static_cast<BYTE*>(locked.pBits) + r * locked.Pitch,
                static_cast<std::size_t>(size) * 2);
  texture->UnlockRect(0);
  return texels;
}

void FillTexture(IDirect3DTexture8* texture, int size, std::uint16_t value) {
  D3DLOCKED_RECT locked = {};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  for (int r = 0; r < size; ++r) {
    auto* row = reinterpret_cast<std::uint16_t*>(static_cast<BYTE*>(locked.pBits) + r * locked.Pitch);
    for (int c = 0; c < size; ++c) row[c] = value;
  }
  texture->UnlockRect(0);
}

std::uint16_t Grey565(BYTE b) {
  return static_cast<std::uint16_t>(((b & 0xF8) << 8) | ((b & 0xFC) << 3) | (b >> 3));
}

class ScrollLineBand : public ScrollerTest, public ::testing::WithParamInterface<UINT> {};

// Renders an inactive line with odd spare width into band 272 of a texture
// filled with a pattern: the band's first 350 columns are the glyph
// canvas's coverage as grey, with the line starting half its spare width
// (rounded down) from the left; nothing else changes. With padded rows
// too, so the texel rows must be taken the lock's pitch apart.
TEST_P(ScrollLineBand, HoldsTheCentredGlyphsAsGreyAndNothingElseChanges) {
  offline::ScriptTexturePitchPadding(GetParam());
  InitAndStartClock();
  ScrollLine* line = nullptr;
  for (ScrollLine* candidate : Ring())
    if (!candidate->active && candidate->width > 0 && (350 - candidate->width) % 2 == 1) line = candidate;
  ASSERT_NE(line, nullptr) << "the text has an inactive line of odd spare width";

  FillTexture(Scroller().texture, 512, kPattern);
  line->textureRow = 272;
  Scroller().RenderLine(line);
  const std::vector<std::uint16_t> texels = ReadTexture(Scroller().texture, 512);

  const int start = (350 - line->width - 1) / 2;
  GlyphCanvas canvas;
  SetUpGlyphCanvas(&canvas, 512, 16);
  EXPECT_EQ(RasteriseGlyphLine(&canvas, line->text, start), line->width);
  int inkLeft = 512;
  int inkRight = -1;
  for (int r = 0; r < 512; ++r) {
    for (int c = 0; c < 512; ++c) {
      const std::uint16_t texel = texels[static_cast<std::size_t>(r) * 512 + c];
      if (r >= 272 && r < 288 && c < 350) {
        const BYTE coverage = GlyphCoverage(&canvas, c, r - 272);
        ASSERT_EQ(texel, Grey565(coverage)) << "row " << r << " column " << c;
        if (coverage) {
          inkLeft = std::min(inkLeft, c);
          inkRight = std::max(inkRight, c);
        }
      } else {
        ASSERT_EQ(texel, kPattern) << "row " << r << " column " << c;
      }
    }
  }
  ReleaseGlyphCanvas(&canvas);
  // The ink is centred within the 350 columns (up to the glyphs' bearings).
  EXPECT_NEAR((inkLeft + inkRight) / 2.0, 174.5, 4.0) << line->text;

  EXPECT_EQ(line->vertices[0].v, 272.0f / 512.0f);
  EXPECT_EQ(line->vertices[1].v, 272.0f / 512.0f);
  EXPECT_EQ(line->vertices[2].v, 288.0f / 512.0f);
  EXPECT_EQ(line->vertices[3].v, 288.0f / 512.0f);
}

INSTANTIATE_TEST_SUITE_P(Pitches, ScrollLineBand, ::testing::Values(0u, 64u),
                         [](const auto& info) { return "RowPadding" + std::to_string(info.param); });

TEST_F(ScrollerTest, EmptyLineLeavesItsBandBlack) {
  InitAndStartClock();
  ScrollLine* line = Ring()[4];
  ASSERT_STREQ(line->text, "");
  FillTexture(Scroller().texture, 512, kPattern);
  line->textureRow = 32;
  Scroller().RenderLine(line);
  const std::vector<std::uint16_t> texels = ReadTexture(Scroller().texture, 512);
  for (int r = 32; r < 48; ++r)
    for (int c = 0; c < 512; ++c) ASSERT_EQ(texels[r * 512 + c], c < 350 ? 0 : kPattern) << r << ", " << c;
}

// Nothing is written through a failed lock; the line still gets its v.
TEST_F(ScrollerTest, FailedLockLeavesTheTextureAlone) {
  InitAndStartClock();
  ScrollLine* line = Ring()[1];
  FillTexture(Scroller().texture, 512, kPattern);
  line->textureRow = 64;
  offline::ScriptFailure(offline::Call::TextureLockRect, 1);
  Scroller().RenderLine(line);
  for (std::uint16_t texel : ReadTexture(Scroller().texture, 512)) ASSERT_EQ(texel, kPattern);
  EXPECT_EQ(line->vertices[0].v, 64.0f / 512.0f);
  EXPECT_EQ(line->vertices[3].v, 80.0f / 512.0f);
}

TEST_F(ScrollerTest, LinesRiseTenPixelsPerSecond) {
  InitAndStartClock();
  ScrollLine* first = Scroller().firstLine;
  FrameAfter(kCountsPerSecond / 2);
  EXPECT_EQ(first->y, 255.0f);
  EXPECT_EQ(first->vertices[0].y, 329.0f);
  EXPECT_EQ(first->vertices[1].y, 329.0f);
  EXPECT_EQ(first->vertices[2].y, 345.0f);
  EXPECT_EQ(first->vertices[3].y, 345.0f);
  // 0.3 s more: the bottom of the window, 0.8 s after the start.
  FrameAfter(19661);
  EXPECT_NEAR(first->y, 252.0f, 1e-3f);
  EXPECT_EQ(first->next->y - first->y, 16.0f);
}

struct FadeCase {
  float y;
  D3DCOLOR top;
  D3DCOLOR bottom;
};

// Levels round to nearest with ties to even: 127.5 gives 128.
TEST_F(ScrollerTest, FadeLevelsFollowThePositionInTheWindow) {
  InitAndStartClock();
  const FadeCase cases[] = {
      {-16.0f, 0x00000000, 0x00000000}, {-8.0f, 0x00000000, 0x80808080}, {-1.0f, 0x00000000, 0xEFEFEFEF},
      {0.0f, 0x00000000, 0xFFFFFFFF},   {8.0f, 0x80808080, 0xFFFFFFFF},  {16.0f, 0xFFFFFFFF, 0xFFFFFFFF},
      {100.0f, 0xFFFFFFFF, 0xFFFFFFFF}, {220.0f, 0xFFFFFFFF, 0xFFFFFFFF}, {228.0f, 0xFFFFFFFF, 0x80808080},
      {236.0f, 0xFFFFFFFF, 0x00000000}, {244.0f, 0x80808080, 0x00000000}, {252.0f, 0x00000000, 0x00000000},
      {300.0f, 0x00000000, 0x00000000},
  };
  ScrollLine* line = Scroller().topLine;
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.y);
    line->y = c.y;
    FrameAfter(0);
    EXPECT_EQ(line->active, 1);
    EXPECT_EQ(line->vertices[0].y, c.y + 74.0f);
    EXPECT_EQ(line->vertices[2].y, c.y + 90.0f);
    EXPECT_EQ(line->vertices[0].colour, c.top);
    EXPECT_EQ(line->vertices[1].colour, c.top);
    EXPECT_EQ(line->vertices[2].colour, c.bottom);
    EXPECT_EQ(line->vertices[3].colour, c.bottom);
  }
}

// 1/16 s moves a line by 0.625 pixels exactly.
TEST_F(ScrollerTest, LineAtMinus16IsStillDrawnAndRecycledBelowIt) {
  InitAndStartClock();
  const std::vector<ScrollLine*> ring = Ring();
  for (int n = 0; n < 18; ++n) ring[n]->y -= 275.375f;  // the top line at -15.375

  FrameAfter(kCountsPerSecond / 16);
  EXPECT_EQ(ring[0]->y, -16.0f);
  EXPECT_EQ(ring[0]->active, 1);
  EXPECT_EQ(ring[0]->vertices[0].y, 58.0f);
  EXPECT_EQ(ring[0]->vertices[2].colour, 0u);
  EXPECT_EQ(Scroller().topLine, ring[0]);
  EXPECT_EQ(ring[18]->active, 0);

  FrameAfter(kCountsPerSecond / 16);
  EXPECT_EQ(ring[0]->active, 0);
  EXPECT_EQ(Scroller().topLine, ring[1]);
  EXPECT_EQ(ring[18]->active, 1);
  EXPECT_EQ(ring[18]->y, ring[17]->y + 16.0f);
  EXPECT_EQ(ring[18]->textureRow, 272);
  EXPECT_EQ(Scroller().nextTextureRow, 288);
}

// 30 s at once: the lines move by 300 to -40, -24, -8, ...; the first two
// leave and the next two come in below the last, 16 apart.
TEST_F(ScrollerTest, HugeStepRecyclesSeveralLinesInOrder) {
  InitAndStartClock();
  const std::vector<ScrollLine*> ring = Ring();
  FrameAfter(30 * kCountsPerSecond);
  EXPECT_EQ(Scroller().topLine, ring[2]);
  for (std::size_t n = 0; n < ring.size(); ++n) {
    SCOPED_TRACE(n);
    const bool active = n >= 2 && n < 20;
    EXPECT_EQ(ring[n]->active, active ? 1 : 0);
    if (active) {
      EXPECT_EQ(ring[n]->y, -8.0f + 16.0f * static_cast<float>(n - 2));
    }
  }
  EXPECT_EQ(ring[18]->textureRow, 272);
  EXPECT_EQ(ring[19]->textureRow, 288);
  EXPECT_EQ(Scroller().nextTextureRow, 304);
}

struct BandCase {
  DWORD maxTextureWidth;
  int firstBand;
  int bandHeight;
  int textureSize;
};

class ScrollerBands : public ScrollerTest, public ::testing::WithParamInterface<BandCase> {};

// A frame a second for 54 s brings in 17 lines; they get the bands after
// the first eighteen lines' in turn, wrapping to row 0.
TEST_P(ScrollerBands, AreHandedOutInTurn) {
  const BandCase c = GetParam();
  offline::ScriptMaxTextureSize(c.maxTextureWidth);
  InitAndStartClock();
  const std::vector<ScrollLine*> ring = Ring();
  ASSERT_GE(ring.size(), 35u);
  for (int second = 0; second < 54; ++second) FrameAfter(kCountsPerSecond);
  for (int n = 18; n < 35; ++n) {
    EXPECT_EQ(ring[n]->active, 1) << n;
    EXPECT_EQ(ring[n]->textureRow, (c.firstBand + (n - 18) * c.bandHeight) % c.textureSize) << n;
  }
  EXPECT_EQ(ring[35]->active, 0);
}

INSTANTIATE_TEST_SUITE_P(Textures, ScrollerBands,
                         ::testing::Values(BandCase{2048, 272, 16, 512}, BandCase{256, 136, 8, 256}),
                         [](const auto& info) { return "Texture" + std::to_string(info.param.textureSize); });

// What Render leaves for the next frame's effects.
TEST_F(ScrollerTest, RenderLeavesItsStates) {
  InitAndStartClock();
  FrameAfter(1092);
  IDirect3DDevice8* device = AppState.device;
  const std::pair<D3DRENDERSTATETYPE, DWORD> states[] = {
      {D3DRS_ALPHABLENDENABLE, FALSE},  {D3DRS_CULLMODE, D3DCULL_CW},        {D3DRS_ZENABLE, D3DZB_FALSE},
      {D3DRS_ZWRITEENABLE, FALSE},      {D3DRS_ZFUNC, D3DCMP_ALWAYS},        {D3DRS_SRCBLEND, D3DBLEND_ONE},
      {D3DRS_DESTBLEND, D3DBLEND_ONE}, {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
  };
  for (const auto& [state, expected] : states) {
    DWORD value = 0;
    device->GetRenderState(state, &value);
    EXPECT_EQ(value, expected) << state;
  }
  IDirect3DBaseTexture8* bound = nullptr;
  device->GetTexture(0, &bound);
  EXPECT_EQ(bound, Scroller().texture);
  if (bound) bound->Release();
  DWORD shader = 0;
  device->GetVertexShader(&shader);
  EXPECT_EQ(shader, 0x144u);
}

}  // namespace
