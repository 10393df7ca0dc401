#include <cmath>

#include "galaxy_test_fixture.h"

namespace {

// About 1/60 s.
constexpr LONGLONG kFrameUnits = 1092;

struct Projected {
  float cx, cy;
  float halfDiagonal;
  // The depth, recovered from the corner offset of a star at angle 0:
  // h = 20000 / Z.
  float depth;
};

Projected ProjectedSquare(const std::vector<ColouredTexturedVertex>& vertices, int square) {
  const ColouredTexturedVertex* v = &vertices[square * kVerticesPerSquare];
  const float cx = (v[0].x + v[4].x) / 2;
  const float cy = (v[0].y + v[4].y) / 2;
  const float h = v[0].x - cx;
  return {cx, cy, std::hypot(h, v[0].y - cy), 20000.0f / h};
}

// Batch 2 (stars 512-767) fills half 0 last in every frame, so star 512 + n
// ends up in square n.
constexpr int kFirstStarOfSquareZero = 512;

void PlaceStar(GalaxyStar* star, float x, float y, float z, float angle) {
  star->x = x;
  star->y = y;
  star->z = z;
  star->spriteAngle = angle;
  star->spriteSpin = 0.0f;
}

TEST_F(GalaxyTest, ProjectsTheCentreLeftOfTheMiddleAndTheNearRimLarge) {
  ASSERT_EQ(galaxy->Init(), 0);
  GalaxyStar* stars = galaxy->stars + kFirstStarOfSquareZero;
  PlaceStar(&stars[0], 0, 0, 0, 0);
  PlaceStar(&stars[1], 0, -750, 0, 0);
  galaxy->Render();  // rotation 0: the clock has not ticked, the step is 0
  const std::vector<ColouredTexturedVertex> vertices = Vertices();

  const Projected centre = ProjectedSquare(vertices, 0);
  EXPECT_NEAR(centre.cx, 128, 1);
  EXPECT_NEAR(centre.cy, 240, 1);
  EXPECT_NEAR(centre.depth, 805, 1);
  EXPECT_NEAR(centre.halfDiagonal, 25, 0.5);

  const Projected nearRim = ProjectedSquare(vertices, 1);
  EXPECT_NEAR(nearRim.depth, 154, 1);
  EXPECT_NEAR(nearRim.halfDiagonal, 130, 1);
}

TEST_F(GalaxyTest, SpriteAngleIndexesTheTableModulo2048) {
  ASSERT_EQ(galaxy->Init(), 0);
  const float pairs[][2] = {{-1, 2047}, {-2048, 0}, {-1.4f, 2047}, {4095, 2047}, {-300.6f, 1747}};
  constexpr int kPairs = sizeof pairs / sizeof pairs[0];
  GalaxyStar* stars = galaxy->stars + kFirstStarOfSquareZero;
  for (int p = 0; p < kPairs; ++p) {
    PlaceStar(&stars[2 * p], 10, 20, 5, pairs[p][0]);
    PlaceStar(&stars[2 * p + 1], 10, 20, 5, pairs[p][1]);
  }
  galaxy->Render();
  const std::vector<ColouredTexturedVertex> vertices = Vertices();
  for (int p = 0; p < kPairs; ++p) {
    for (int corner = 0; corner < kVerticesPerSquare; ++corner) {
      const ColouredTexturedVertex& a = vertices[2 * p * kVerticesPerSquare + corner];
      const ColouredTexturedVertex& b = vertices[(2 * p + 1) * kVerticesPerSquare + corner];
      EXPECT_EQ(a.x, b.x) << pairs[p][0] << " corner " << corner;
      EXPECT_EQ(a.y, b.y) << pairs[p][0] << " corner " << corner;
    }
  }
}

// A step of 0 moves nothing: the turn stays, so every star keeps its place.
// Each square draws with the angle its star had before the frame's own spin
// update, so the spin of the frame before shows only now; from then on
// frames with a step of 0 are identical.
TEST_F(GalaxyTest, AFrameWithAStepOfZeroMovesNothing) {
  InitAndStartClock();
  FrameAfter(kFrameUnits);
  const std::vector<ColouredTexturedVertex> moving = Vertices();
  FrameAfter(0);
  const std::vector<ColouredTexturedVertex> still = Vertices();
  for (int square = 0; square < kSquares; ++square) {
    const Projected before = ProjectedSquare(moving, square);
    const Projected after = ProjectedSquare(still, square);
    ASSERT_NEAR(after.cx, before.cx, 1e-3f) << square;
    ASSERT_NEAR(after.cy, before.cy, 1e-3f) << square;
  }
  const std::vector<std::uint32_t> picture = offline::ReadBackBuffer(AppState.device);
  FrameAfter(0);
  EXPECT_EQ(offline::ReadBackBuffer(AppState.device), picture);
  FrameAfter(kFrameUnits);
  EXPECT_NE(offline::ReadBackBuffer(AppState.device), picture);
}

// Only vertices 0 and 3 of a square get a colour; the rest keep whatever
// the buffer held, and z, rhw and the texture coordinates survive.
TEST_F(GalaxyTest, ColoursOnlyTheFirstVertexOfEachTriangle) {
  InitAndStartClock();
  constexpr D3DCOLOR kUntouched = 0x12345678;
  BYTE* data = nullptr;
  ASSERT_EQ(galaxy->vertexBuffer->Lock(0, 0, &data, 0), D3D_OK);
  auto* marked = reinterpret_cast<ColouredTexturedVertex*>(data);
  for (int i = 0; i < kSquares * kVerticesPerSquare; ++i) marked[i].colour = kUntouched;
  galaxy->vertexBuffer->Unlock();
  const std::vector<ColouredTexturedVertex> before = Vertices();

  FrameAfter(kFrameUnits);
  FrameAfter(kFrameUnits);
  const std::vector<ColouredTexturedVertex> after = Vertices();
  for (int square = 0; square < kSquares; ++square) {
    // Half 0 was last filled by batch 2 (stars 512-767), half 1 by batch 1.
    const int star = square < 256 ? square + 512 : square;
    for (int corner = 0; corner < kVerticesPerSquare; ++corner) {
      const int i = square * kVerticesPerSquare + corner;
      const bool coloured = corner == 0 || corner == 3;
      ASSERT_EQ(after[i].colour, coloured ? galaxy->stars[star].colour : kUntouched) << square << "," << corner;
      ASSERT_EQ(after[i].z, before[i].z);
      ASSERT_EQ(after[i].rhw, before[i].rhw);
      ASSERT_EQ(after[i].u, before[i].u);
      ASSERT_EQ(after[i].v, before[i].v);
    }
  }
}

TEST_F(GalaxyTest, TurnsAndSpinsWithTheFrameStep) {
  InitAndStartClock();
  const GalaxyStar first = galaxy->stars[0];
  FrameAfter(65536 / 2);  // half a second
  EXPECT_FLOAT_EQ(galaxy->rotation, -0.05f);
  EXPECT_FLOAT_EQ(galaxy->stars[0].spriteAngle, first.spriteAngle + 0.5f * first.spriteSpin);
}

// The third lock fails: nothing is written through it, so half 0 keeps
// batch 0's squares, and the stars of that batch still spin on.
TEST_F(GalaxyTest, ABatchWhoseLockFailsIsNeitherWrittenNorDrawn) {
  InitAndStartClock();
  const GalaxyStar last = galaxy->stars[767];
  offline::ScriptFailure(offline::Call::VertexBufferLock, 3);
  FrameAfter(kFrameUnits);
  const std::vector<ColouredTexturedVertex> vertices = Vertices();
  EXPECT_EQ(vertices[0].colour, galaxy->stars[0].colour);
  EXPECT_EQ(vertices[256 * kVerticesPerSquare].colour, galaxy->stars[256].colour);
  EXPECT_NE(galaxy->stars[767].spriteAngle, last.spriteAngle);
}

TEST_F(GalaxyTest, LeavesItsDrawingStatesSet) {
  ASSERT_EQ(galaxy->Init(), 0);
  galaxy->Render();
  IDirect3DDevice8* device = AppState.device;

  struct RenderStateValue {
    D3DRENDERSTATETYPE state;
    DWORD value;
  };
  for (const RenderStateValue& expected : {RenderStateValue{D3DRS_LIGHTING, FALSE},
                                           RenderStateValue{D3DRS_SHADEMODE, D3DSHADE_FLAT},
                                           RenderStateValue{D3DRS_CULLMODE, D3DCULL_NONE},
                                           RenderStateValue{D3DRS_ZWRITEENABLE, FALSE},
                                           RenderStateValue{D3DRS_ALPHABLENDENABLE, TRUE},
                                           RenderStateValue{D3DRS_SRCBLEND, D3DBLEND_ONE},
                                           RenderStateValue{D3DRS_DESTBLEND, D3DBLEND_ONE}}) {
    DWORD value = 0;
    device->GetRenderState(expected.state, &value);
    EXPECT_EQ(value, expected.value) << "render state " << expected.state;
  }

  struct StageStateValue {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE type;
    DWORD value;
  };
  for (const StageStateValue& expected : {StageStateValue{0, D3DTSS_COLOROP, D3DTOP_MODULATE},
                                          StageStateValue{0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
                                          StageStateValue{0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP},
                                          StageStateValue{0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP},
                                          StageStateValue{1, D3DTSS_COLOROP, D3DTOP_DISABLE},
                                          StageStateValue{1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
                                          // Filters are not the galaxy's: those of start-up stay.
                                          StageStateValue{0, D3DTSS_MAGFILTER, D3DTEXF_POINT}}) {
    DWORD value = 0;
    device->GetTextureStageState(expected.stage, expected.type, &value);
    EXPECT_EQ(value, expected.value) << "stage " << expected.stage << " state " << expected.type;
  }

  IDirect3DBaseTexture8* texture = nullptr;
  device->GetTexture(0, &texture);
  EXPECT_EQ(texture, galaxy->spriteTexture);
  if (texture) texture->Release();
  DWORD shader = 0;
  device->GetVertexShader(&shader);
  EXPECT_EQ(shader, 0x144u);
}

}  // namespace
