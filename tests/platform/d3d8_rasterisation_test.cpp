// What the device draws: coverage, shading, sampling, blending, depth and
// culling, each shown by a small picture that comes out wrong when the rule
// is broken.
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "d3d8_test_support.h"

namespace {

using namespace d3d8_test;

// Index 0 is the lowest byte, so for a D3DCOLOR 0 is blue, 1 green, 2 red and 3 alpha;
// Channel(0xC8FF8040, 2) is 0xFF.
std::uint32_t Channel(std::uint32_t colour, int index) { return (colour >> (8 * index)) & 0xFF; }
// Rounds x/255 to the nearest integer rather than down: 200 * 0x80 = 25600 gives (25600 + 127) /
// 255 = 100, as 100.39 rounds.
std::uint32_t Div255(std::uint32_t x) { return (x + 127) / 255; }

class Rasterisation : public DeviceTest {};

// The quad's corners are 16,400 and 272,464, which lie on pixel coordinates; pixels on the left
// and top edges are inside, those on the right and bottom edges are not, so exactly 256 x 64
// pixels turn white and everything else must keep the 0xFF000000 background.
TEST_F(Rasterisation, QuadCoversExactlyTheFrameOfItsCorners) {
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  DrawColouredQuad(16, 400, 272, 464, 0, 0xFFFFFFFF);
  const std::vector<std::uint32_t> frame = Frame();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool inside = x >= 16 && x <= 271 && y >= 400 && y <= 463;
      ASSERT_EQ(Pixel(frame, x, y), inside ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
    }
  }
}

// A mesh of jittered, fractional vertices, added ONE/ONE: a pixel covered
// twice (an edge drawn by both its triangles) shows 2, a gap shows 0.
TEST_F(Rasterisation, SharedEdgesAreDrawnExactlyOnce) {
  // With ONE/ONE blending each covering adds 1 to every channel of the 0x00010101 colour, so one
  // coverage reads 0xFF010101 and any double or missed coverage changes the value.
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  // Culling is off because the two triangulations below wind opposite ways.
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  SetBlend(true, D3DBLEND_ONE, D3DBLEND_ONE);
  std::mt19937 random(7);
  // Jitter of at most 9 against a 40-pixel step keeps neighbouring cells from folding over each
  // other.
  std::uniform_real_distribution<float> jitter(-9.0f, 9.0f);
  constexpr int kColumns = 12, kRows = 9;
  constexpr float kStep = 40.0f;
  std::vector<ColouredVertex> grid;
  for (int r = 0; r <= kRows; ++r) {
    for (int c = 0; c <= kColumns; ++c) {
      // Border vertices are not jittered, so the outline stays the rectangle 70 + 12 * 40 = 550 by
      // 50 + 9 * 40 = 410.
      const bool border = r == 0 || c == 0 || r == kRows || c == kColumns;
      // Some vertices sit exactly on pixel centres and on half pixels.
      const float jx = border ? 0.0f : (c % 3 == 0 ? std::round(jitter(random)) : jitter(random));
      const float jy = border ? 0.0f : (r % 4 == 0 ? 0.5f : jitter(random));
      grid.push_back({70.0f + c * kStep + jx, 50.0f + r * kStep + jy, 0, 1, 0x00010101});
    }
  }
  std::vector<ColouredVertex> triangles;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      // The grid is stored row by row with kColumns + 1 vertices per row; a, b are the cell's top
      // corners and d, e its bottom ones.
      const ColouredVertex& a = grid[r * (kColumns + 1) + c];
      const ColouredVertex& b = grid[r * (kColumns + 1) + c + 1];
      const ColouredVertex& d = grid[(r + 1) * (kColumns + 1) + c];
      const ColouredVertex& e = grid[(r + 1) * (kColumns + 1) + c + 1];
      // Alternate the diagonal and the winding.
      if ((r + c) % 2) {
        // Split along a-e: a, b, e runs clockwise on the screen and a, d, e counter-clockwise.
        triangles.insert(triangles.end(), {a, b, e, a, d, e});
      } else {
        // Split along b-d instead, so each interior edge is shared by cells cut both ways.
        triangles.insert(triangles.end(), {a, d, b, b, e, d});
      }
    }
  }
  device->SetVertexShader(kColoured);
  // 12 x 9 cells of two triangles each: 216 triangles in one list.
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(triangles.size() / 3), triangles.data(),
                                    sizeof(ColouredVertex)),
            D3D_OK);
  const std::vector<std::uint32_t> frame = Frame();
  // The mesh's outline is the rectangle 70..550 x 50..410.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool inside = x >= 70 && x < 550 && y >= 50 && y < 410;
      ASSERT_EQ(Pixel(frame, x, y), inside ? 0xFF010101u : 0xFF000000u) << x << "," << y;
    }
  }
}

TEST_F(Rasterisation, PointSampledOneToOneQuadReproducesItsTexture) {
  std::mt19937 random(3);
  // 256 texels wide against a 256-pixel quad, and v reaching 0.25 covers 64 texel rows over 64
  // pixel rows, so every pixel maps to one texel.
  std::vector<std::uint32_t> texels(256 * 256);
  for (std::uint32_t& t : texels) t = random();
  IDirect3DTexture8* texture = MakeTexture(256, 256, D3DFMT_A8R8G8B8, texels);
  device->SetTexture(0, texture);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  // A wide band with no vertex colour: the texel is drawn as it is.
  const TexturedVertex quad[4] = {
      {16, 400, 0, 1, 0, 0}, {272, 400, 0, 1, 1, 0}, {16, 464, 0, 1, 0, 0.25f}, {272, 464, 0, 1, 1, 0.25f}};
  device->SetVertexShader(kTextured);
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(TexturedVertex)), D3D_OK);
  const std::vector<std::uint32_t> frame = Frame();
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 256; ++x) {
      // Alpha is forced to 0xFF in the expectation because the frame reads back opaque whatever
      // the texel's alpha.
      ASSERT_EQ(Pixel(frame, 16 + x, 400 + y), texels[y * 256 + x] | 0xFF000000u) << x << "," << y;
    }
  }
  texture->Release();
}

// A triangle with its corners on pixel centres: Gouraud reproduces each
// corner's colour there; flat shading paints the first vertex's colour.
TEST_F(Rasterisation, FlatShadingTakesTheFirstVertexGouraudBlends) {
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  // Corners on pixel centres; the strip's second triangle is vertices 1, 2, 3.
  const ColouredVertex strip[4] = {{100, 100, 0, 1, 0xFF0000FF},
                                   {300, 100, 0, 1, 0xFF00FF00},
                                   {100, 300, 0, 1, 0xFFFF0000},
                                   {300, 300, 0, 1, 0xFF808080}};
  device->SetVertexShader(kColoured);
  device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(ColouredVertex)), D3D_OK);
  std::vector<std::uint32_t> frame = Frame();
  // Worked: at 100,180 the fraction toward vertex 2 is 80/200, red 255 * 0.4 = 102 = 0x66 and blue
  // 255 * 0.6 = 153 = 0x99.
  EXPECT_EQ(Pixel(frame, 100, 100), 0xFF0000FFu);
  // 80 of 200 pixels down the left edge: 102 of red, 153 of blue.
  EXPECT_EQ(Pixel(frame, 100, 180), 0xFF660099u);
  // The last pixel of the top edge: 199/200 of green, 1/200 of blue.
  EXPECT_EQ(Pixel(frame, 299, 100), 0xFF00FE01u);

  device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(ColouredVertex)), D3D_OK);
  frame = Frame();
  // Triangle 0 is vertices 0, 1, 2 and triangle 1 starts at vertex 1.
  EXPECT_EQ(Pixel(frame, 120, 120), 0xFF0000FFu);
  EXPECT_EQ(Pixel(frame, 180, 180), 0xFF0000FFu);
  // Here x + y is above 400, in triangle 1, whose first vertex is vertex 1, green.
  EXPECT_EQ(Pixel(frame, 280, 280), 0xFF00FF00u);
  EXPECT_EQ(Pixel(frame, 220, 220), 0xFF00FF00u);
}

struct AddressCase {
  DWORD mode;
  // u runs -1 to 2 over 12 pixels, 0.25 per pixel, so with 4 texels each pixel steps one texel.
  std::uint32_t expected[12];  // columns for u = -1 .. 2 over 12 pixels, texture of 4
};

TEST_F(Rasterisation, ClampAndWrapAddressing) {
  // The texels differ only in blue, so each expected entry holds just the blue byte.
  const std::vector<std::uint32_t> columns = {0xFF000010, 0xFF000020, 0xFF000030, 0xFF000040};
  IDirect3DTexture8* texture = MakeTexture(4, 1, D3DFMT_A8R8G8B8, columns);
  device->SetTexture(0, texture);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  const AddressCase cases[] = {
      {D3DTADDRESS_CLAMP, {0x10, 0x10, 0x10, 0x10, 0x10, 0x20, 0x30, 0x40, 0x40, 0x40, 0x40, 0x40}},
      {D3DTADDRESS_WRAP, {0x10, 0x20, 0x30, 0x40, 0x10, 0x20, 0x30, 0x40, 0x10, 0x20, 0x30, 0x40}},
  };
  int y = 0;
  for (const AddressCase& c : cases) {
    device->SetTextureStageState(0, D3DTSS_ADDRESSU, c.mode);
    device->SetTextureStageState(0, D3DTSS_ADDRESSV, c.mode);
    // Each mode draws on its own row so the earlier row is left as it was.
    DrawTexturedQuad(0, static_cast<float>(y), 12, static_cast<float>(y + 1), -1, 0, 2, 1, 0xFFFFFFFF);
    const std::vector<std::uint32_t> frame = Frame();
    for (int x = 0; x < 12; ++x) EXPECT_EQ(Pixel(frame, x, y), 0xFF000000u | c.expected[x]) << c.mode << " " << x;
    ++y;
  }
  texture->Release();
}

// A fading quad: texel times vertex colour, alpha included, then blended
// by that alpha over what is there.
TEST_F(Rasterisation, VertexColourAndAlphaModulateTheTexture) {
  clearColour = 0xFF204060;
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, clearColour, 1.0f, 0), D3D_OK);
  // Channels of this texel: red 0xFF, green 0x80, blue 0x40.
  const std::uint32_t texel = 0xC8FF8040;  // alpha 200
  IDirect3DTexture8* texture = MakeTexture<std::uint32_t>(1, 1, D3DFMT_A8R8G8B8, {texel});
  device->SetTexture(0, texture);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  // Alpha becomes texel alpha times vertex alpha instead of one of them alone.
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  SetBlend(true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
  const std::uint32_t vertex = 0x80808080;
  DrawTexturedQuad(10, 10, 20, 20, 0, 0, 1, 1, vertex);
  // 200 * 128 / 255 rounds to 100, the blend's source alpha.
  const std::uint32_t alpha = Div255(200 * 0x80);
  std::uint32_t expected = 0xFF000000u;
  for (int c = 0; c < 3; ++c) {
    const std::uint32_t source = Div255(Channel(texel, c) * 0x80);
    // Worked for blue: source Div255(0x40 * 0x80) = 32, then Div255(32 * 100 + 0x60 * 155) = 71 =
    // 0x47.
    expected |= Div255(source * alpha + Channel(clearColour, c) * (255 - alpha)) << (8 * c);
  }
  EXPECT_EQ(Pixel(Frame(), 15, 15), expected);
  texture->Release();
}

// A depth mask: overlapping tiles at depth 0.5 with NOTEQUAL and depth
// writes darken every pixel once, however many of them overlap.
TEST_F(Rasterisation, NotEqualDepthMaskDarkensEachPixelOnce) {
  clearColour = 0xFFC8C8C8;
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clearColour, 1.0f, 0), D3D_OK);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  // The first tile over a pixel writes 0.5 and passes against the cleared 1.0; every later tile at
  // 0.5 fails NOTEQUAL there.
  device->SetRenderState(D3DRS_ZFUNC, D3DCMP_NOTEQUAL);
  SetBlend(true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
  DrawColouredQuad(100, 100, 200, 200, 0.5f, 0xA0000000);
  DrawColouredQuad(150, 150, 250, 250, 0.5f, 0xA0000000);
  DrawColouredQuad(120.5f, 130.25f, 230.75f, 170.5f, 0.5f, 0xA0000000);
  const std::vector<std::uint32_t> frame = Frame();
  // Black at alpha 0xA0 keeps 95/255 of the background: 0xC8 * 95 rounds to 75 = 0x4B per channel.
  const std::uint32_t dark = Div255(0xC8 * 95) * 0x010101u | 0xFF000000u;
  EXPECT_EQ(Pixel(frame, 110, 110), dark);
  EXPECT_EQ(Pixel(frame, 160, 160), dark) << "covered by all three";
  EXPECT_EQ(Pixel(frame, 240, 240), dark);
  // 225,150 lies in the second and third tiles but not the first.
  EXPECT_EQ(Pixel(frame, 225, 150), dark);
  // 240,120 lies in none of the three tiles.
  EXPECT_EQ(Pixel(frame, 240, 120), clearColour);
}

struct DepthCase {
  DWORD function;
  bool passes[3];  // incoming 0.25, 0.5, 0.75 against stored 0.5
};

TEST_F(Rasterisation, EveryDepthComparison) {
  const DepthCase cases[] = {
      {D3DCMP_NEVER, {false, false, false}},  {D3DCMP_LESS, {true, false, false}},
      {D3DCMP_EQUAL, {false, true, false}},   {D3DCMP_LESSEQUAL, {true, true, false}},
      {D3DCMP_GREATER, {false, false, true}}, {D3DCMP_NOTEQUAL, {true, false, true}},
      {D3DCMP_GREATEREQUAL, {false, true, true}}, {D3DCMP_ALWAYS, {true, true, true}},
  };
  const float depths[3] = {0.25f, 0.5f, 0.75f};
  // Depth writes are off so the drawn quad cannot change the 0.5 that the next comparison reads.
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  int row = 0;
  for (const DepthCase& c : cases) {
    for (int i = 0; i < 3; ++i, ++row) {
      // Depth is reset to 0.5 before every draw; each case and depth gets its own row, 24 rows in
      // all.
      ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.5f, 0), D3D_OK);
      device->SetRenderState(D3DRS_ZFUNC, c.function);
      DrawColouredQuad(0, static_cast<float>(row), 4, static_cast<float>(row + 1), depths[i], 0xFFFFFFFF);
      // Whether the test passed is read from the pixel turning white.
      EXPECT_EQ(Pixel(Frame(), 1, row) == 0xFFFFFFFFu, c.passes[i]) << c.function << " z " << depths[i];
    }
  }
}

// Depth interpolates across a triangle, and depth writes store it: a
// sloped quad from z 0 to 1 leaves everything left of its middle in front
// of a second, flat quad at 0.5.
TEST_F(Rasterisation, InterpolatedDepthIsWrittenAndTested) {
  const ColouredVertex slope[4] = {
      {0, 0, 0, 1, 0xFF0000FF}, {64, 0, 1, 1, 0xFF0000FF}, {0, 8, 0, 1, 0xFF0000FF}, {64, 8, 1, 1, 0xFF0000FF}};
  device->SetVertexShader(kColoured);
  // Drawn with the device's default depth state, storing z = x / 64 across the row.
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, slope, sizeof(ColouredVertex)), D3D_OK);
  // The red quad at 0.5 passes only where the stored depth is above 0.5: at x = 32, z is exactly
  // 0.5 and LESS fails, so blue stays; at x = 33, z is 0.516 and red wins.
  device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
  DrawColouredQuad(0, 0, 64, 8, 0.5f, 0xFFFF0000);
  const std::vector<std::uint32_t> frame = Frame();
  for (int x = 0; x < 64; ++x) {
    const float z = x / 64.0f;
    EXPECT_EQ(Pixel(frame, x, 4), z <= 0.5f ? 0xFF0000FFu : 0xFFFF0000u) << x;
  }
}

TEST_F(Rasterisation, DefaultDepthTestHidesWhatLiesBehind) {
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.5f, 0), D3D_OK);
  DrawColouredQuad(0, 0, 10, 10, 0.75f, 0xFFFFFFFF);
  // Passing at the equal depth 0.5 tells LESSEQUAL from LESS.
  DrawColouredQuad(20, 0, 30, 10, 0.5f, 0xFFFFFFFF);
  const std::vector<std::uint32_t> frame = Frame();
  EXPECT_EQ(Pixel(frame, 5, 5), clearColour) << "LESSEQUAL against 0.5";
  EXPECT_EQ(Pixel(frame, 25, 5), 0xFFFFFFFFu);
}

struct CullCase {
  DWORD mode;
  bool clockwiseDrawn;
  bool counterClockwiseDrawn;
};

TEST_F(Rasterisation, CullingByScreenWinding) {
  const CullCase cases[] = {
      {D3DCULL_NONE, true, true}, {D3DCULL_CW, false, true}, {D3DCULL_CCW, true, false}};
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device->SetVertexShader(kColoured);
  for (const CullCase& c : cases) {
    // Cleared each round so a triangle drawn under an earlier mode cannot show.
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
    device->SetRenderState(D3DRS_CULLMODE, c.mode);
    // Right, then down-left: clockwise as seen on the screen.
    const ColouredVertex clockwise[3] = {{10, 10, 0, 1, ~0u}, {50, 10, 0, 1, ~0u}, {10, 50, 0, 1, ~0u}};
    // Down, then up-right: counter-clockwise on the screen.
    const ColouredVertex counterClockwise[3] = {{110, 10, 0, 1, ~0u}, {110, 50, 0, 1, ~0u}, {150, 10, 0, 1, ~0u}};
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, sizeof(ColouredVertex));
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, counterClockwise, sizeof(ColouredVertex));
    const std::vector<std::uint32_t> frame = Frame();
    EXPECT_EQ(Pixel(frame, 15, 15) == 0xFFFFFFFFu, c.clockwiseDrawn) << c.mode;
    EXPECT_EQ(Pixel(frame, 115, 15) == 0xFFFFFFFFu, c.counterClockwiseDrawn) << c.mode;
  }
}

TEST_F(Rasterisation, AdditiveBlendSaturates) {
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  SetBlend(true, D3DBLEND_ONE, D3DBLEND_ONE);
  DrawColouredQuad(0, 0, 8, 8, 0, 0xFFC01080);
  DrawColouredQuad(0, 0, 8, 8, 0, 0xFFC01080);
  // Red 0xC0 + 0xC0 and blue 0x80 + 0x80 both pass 0xFF and stop there, while green 0x10 + 0x10 =
  // 0x20 fits and is kept whole.
  EXPECT_EQ(Pixel(Frame(), 4, 4), 0xFFFF20FFu);
}

// Triangles that reach far beyond the screen: the part inside is drawn as
// if the screen were unbounded.
TEST_F(Rasterisation, TrianglesFarOutsideTheScreenAreClipped) {
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  // Vertices tens of thousands of pixels off the screen, enclosing all of it; every pixel must
  // come out white.
  const ColouredVertex huge[3] = {{-90000, -50000, 0, 1, ~0u}, {90000, -50000, 0, 1, ~0u}, {320, 100000, 0, 1, ~0u}};
  device->SetVertexShader(kColoured);
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, huge, sizeof(ColouredVertex)), D3D_OK);
  const std::vector<std::uint32_t> frame = Frame();
  for (std::uint32_t pixel : frame) ASSERT_EQ(pixel, 0xFFFFFFFFu);
}

struct WideningCase {
  D3DFORMAT format;
  std::uint16_t texel;
  std::uint32_t widened;
};

TEST_F(Rasterisation, SixteenBitTexelsWidenByBitReplication) {
  const WideningCase cases[] = {
      {D3DFMT_R5G6B5, 0xF81F, 0xFFFF00FF},   {D3DFMT_R5G6B5, 0x0821, 0xFF080408},
      {D3DFMT_R5G6B5, 0x7BEF, 0xFF7B7D7B},   {D3DFMT_A4R4G4B4, 0x1234, 0x11223344},
      {D3DFMT_A1R5G5B5, 0x8421, 0xFF080808}, {D3DFMT_A1R5G5B5, 0x7FFF, 0x00FFFFFF},
      {D3DFMT_X1R5G5B5, 0x0001, 0xFF000008},
  };
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  // Each format gets its own column so earlier cases stay readable.
  int x = 0;
  for (const WideningCase& c : cases) {
    IDirect3DTexture8* texture = MakeTexture<std::uint16_t>(1, 1, c.format, {c.texel});
    device->SetTexture(0, texture);
    // Row 0 shows the colour; the back buffer keeps no alpha, so row 1
    // shows it by scaling the colour with it.
    SetBlend(false, D3DBLEND_ONE, D3DBLEND_ZERO);
    DrawTexturedQuad(static_cast<float>(x), 0, static_cast<float>(x + 1), 1, 0, 0, 1, 1, 0xFFFFFFFF);
    // SRCALPHA with ZERO leaves colour times alpha: for 0x1234, red 0x22 * 0x11 rounds to 2.
    SetBlend(true, D3DBLEND_SRCALPHA, D3DBLEND_ZERO);
    DrawTexturedQuad(static_cast<float>(x), 1, static_cast<float>(x + 1), 2, 0, 0, 1, 1, 0xFFFFFFFF);
    const std::vector<std::uint32_t> frame = Frame();
    EXPECT_EQ(Pixel(frame, x, 0), c.widened | 0xFF000000u) << std::hex << c.texel;
    const std::uint32_t alpha = c.widened >> 24;
    std::uint32_t scaled = 0xFF000000u;
    for (int ch = 0; ch < 3; ++ch) scaled |= Div255(Channel(c.widened, ch) * alpha) << (8 * ch);
    EXPECT_EQ(Pixel(frame, x, 1), scaled) << std::hex << c.texel;
    texture->Release();
    ++x;
  }
}

TEST_F(Rasterisation, TwentyFourBitTexels) {
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(2, 1, 1, 0, D3DFMT_R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  // Three bytes per texel, lowest address first, giving 0x332211 and 0x665544.
  const BYTE bytes[6] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};  // blue, green, red per texel
  std::copy(bytes, bytes + 6, static_cast<BYTE*>(locked.pBits));
  ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
  device->SetTexture(0, texture);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  // Two pixels across u 0..1, one texel each; the format has no alpha and reads opaque.
  DrawTexturedQuad(0, 0, 2, 1, 0, 0, 1, 1, 0xFFFFFFFF);
  const std::vector<std::uint32_t> frame = Frame();
  EXPECT_EQ(Pixel(frame, 0, 0), 0xFF332211u);
  EXPECT_EQ(Pixel(frame, 1, 0), 0xFF665544u);
  texture->Release();
}

// A texture rewritten while it stays bound and the states stay set: the
// next draw shows the new texels.
TEST_F(Rasterisation, TextureRewrittenWhileBoundDrawsItsNewTexels) {
  std::vector<std::uint16_t> texels(16 * 16, 0);
  texels[2 * 16 + 3] = 0xFFFF;  // one white texel
  IDirect3DTexture8* texture = MakeTexture(16, 16, D3DFMT_R5G6B5, texels);
  device->SetTexture(0, texture);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  // With ONE/ONE the black texels add nothing, so only the white texels change the frame.
  SetBlend(true, D3DBLEND_ONE, D3DBLEND_ONE);
  DrawTexturedQuad(0, 0, 16, 16, 0, 0, 1, 1, 0xFFFFFFFF);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  // Row 12 is found through Pitch rather than 16 * 2 bytes, as a locked row may be longer than the
  // texture's width.
  reinterpret_cast<std::uint16_t*>(static_cast<BYTE*>(locked.pBits) + 12 * locked.Pitch)[10] = 0xFFFF;
  ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
  // Drawn after the change with the same texture and states: it must show texel 10,12 as well as
  // 3,2.
  DrawTexturedQuad(20, 0, 36, 16, 0, 0, 1, 1, 0xFFFFFFFF);
  const std::vector<std::uint32_t> frame = Frame();
  EXPECT_EQ(Pixel(frame, 3, 2), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(frame, 10, 12), 0xFF000000u) << "drawn before the change";
  EXPECT_EQ(Pixel(frame, 23, 2), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(frame, 30, 12), 0xFFFFFFFFu);
  texture->Release();
}

TEST_F(Rasterisation, UntexturedVertexWithoutColourIsOpaqueWhite) {
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  // If a vertex with no colour gave alpha 0, this blend would leave the pixel untouched; white
  // shows colour and alpha both read 0xFF.
  SetBlend(true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
  const TexturedVertex quad[4] = {{0, 0, 0, 1, 0, 0}, {4, 0, 0, 1, 1, 0}, {0, 4, 0, 1, 0, 1}, {4, 4, 0, 1, 1, 1}};
  device->SetVertexShader(kTextured);
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(TexturedVertex)), D3D_OK);
  EXPECT_EQ(Pixel(Frame(), 2, 2), 0xFFFFFFFFu);
}

}  // namespace
