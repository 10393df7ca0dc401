/*
 * Checks what the galaxy's constructor and Init leave: the constructor's own field values, the
 * cosine table, the fixed vertex fields, every star's position, colour and spin, the exact order
 * and count of random draws, and where Init stops when a device call fails. The star tests rebuild
 * stars 0 and 1 from the generator's reference outputs. The failure tests script one device call
 * to fail and then check which resources exist and that the generator was not touched.
 */
#include <cmath>

#include "galaxy_test_fixture.h"
#include "random.h"

namespace {

// Converts radians to table steps: the table spans a full turn in 2048 steps (see cosTable[1024]
// and [2048]), and 2048 / 6.283184 ≈ 325.9494.
constexpr double kStepsPerRadian = 325.9494;

// Constructed over memory that is not zero, the constructor's own fields
// hold a new galaxy's start: 768 stars, no turn, nothing created.
TEST(GalaxyConstruction, SetsTheCountAndTurnAndHoldsNothing) {
  // Filling the raw memory with 0xAB first means each checked field must be set by the constructor
  // itself, not left over from a zero-filled block.
  alignas(GalaxyEffect) unsigned char memory[sizeof(GalaxyEffect)];
  std::memset(memory, 0xAB, sizeof memory);
  auto* galaxy = new (memory) GalaxyEffect;
  EXPECT_EQ(galaxy->starCount, 768);
  EXPECT_EQ(galaxy->rotation, 0.0f);
  EXPECT_EQ(galaxy->vertexBuffer, nullptr);
  EXPECT_EQ(galaxy->stars, nullptr);
  EXPECT_EQ(galaxy->spriteTexture, nullptr);
  // Placement new needs the destructor called by hand; nothing was created, so it has nothing to
  // release.
  galaxy->~GalaxyEffect();
}

// The table's amplitude is 20000: index 0 and 2048 give +20000 and index 1024 gives -20000.
TEST_F(GalaxyTest, CosineTableHoldsExactTurnPoints) {
  ASSERT_EQ(galaxy->Init(), 0);
  EXPECT_EQ(galaxy->cosTable[0], 20000.0f);
  EXPECT_EQ(galaxy->cosTable[1024], -20000.0f);
  EXPECT_EQ(galaxy->cosTable[2048], 20000.0f);
  // 6.283184 is just below 2 pi, so a quarter turn is just short of zero.
  EXPECT_GT(galaxy->cosTable[512], 0.0f);
  EXPECT_LT(galaxy->cosTable[512], 0.1f);
}

TEST_F(GalaxyTest, InitWritesTheConstantVertexFieldsOfEverySquare) {
  ASSERT_EQ(galaxy->Init(), 0);
  // Corner coordinates of the square's two triangles: (0,0),(1,0),(0,1) and (1,0),(1,1),(0,1), so
  // vertices 0 and 4 are opposite corners.
  const float u[kVerticesPerSquare] = {0, 1, 0, 1, 1, 0};
  const float v[kVerticesPerSquare] = {0, 0, 1, 0, 1, 1};
  const std::vector<ColouredTexturedVertex> vertices = Vertices();
  for (int square = 0; square < kSquares; ++square) {
    for (int corner = 0; corner < kVerticesPerSquare; ++corner) {
      const ColouredTexturedVertex& vertex = vertices[square * kVerticesPerSquare + corner];
      ASSERT_EQ(vertex.z, 0.0f) << square;
      ASSERT_EQ(vertex.rhw, 1.0f) << square;
      ASSERT_EQ(vertex.u, u[corner]) << square << "," << corner;
      ASSERT_EQ(vertex.v, v[corner]) << square << "," << corner;
    }
  }
}

TEST_F(GalaxyTest, EveryStarLiesInTheDiscWithItsColourFadingOutwards) {
  ASSERT_EQ(galaxy->Init(), 0);
  for (int n = 0; n < galaxy->starCount; ++n) {
    const GalaxyStar& star = galaxy->stars[n];
    const double r = std::hypot(star.x, star.y);
    ASSERT_LT(r, 750.0) << n;
    ASSERT_LE(std::fabs(star.z), 0.1 * (750.0 - r) + 1e-3) << n;
    const int alpha = star.colour >> 24, red = (star.colour >> 16) & 0xFF;
    const int green = (star.colour >> 8) & 0xFF, blue = star.colour & 0xFF;
    ASSERT_EQ(alpha, red) << n;
    ASSERT_EQ(green, blue) << n;
    ASSERT_LE(green, red) << n;
    ASSERT_GE(green, 0.75 * red - 1) << n;
    ASSERT_NEAR(red, 255 * (750 - r) / 750, 1.0) << n;
    ASSERT_GE(star.spriteAngle, 0.0f) << n;
    ASSERT_LE(star.spriteAngle, 2047.0f) << n;
    ASSERT_GE(std::fabs(star.spriteSpin), 0.2 * kStepsPerRadian - 1e-3) << n;
    ASSERT_LE(std::fabs(star.spriteSpin), 1.2 * kStepsPerRadian + 1e-3) << n;
  }
}

// The first eighteen outputs of the generator's reference sequence
// (1998 MT19937, seed 4357): the nine draws of star 0, then of star 1.
constexpr std::uint32_t kFirstOutputs[18] = {
    3510405877u, 4290933890u, 2191955339u, 564929546u,  152112058u,  4262624192u,
    2687398418u, 268830360u,  1763988213u, 578848526u,  4212814465u, 3596577449u,
    4146913070u, 950422373u,  1908844540u, 1452005258u, 3029421110u, 142578355u,
};

TEST_F(GalaxyTest, EachStarTakesItsNineDrawsInOrder) {
  ASSERT_EQ(galaxy->Init(), 0);
  for (int n = 0; n < 2; ++n) {
    int draw[9];
    double u[9];
    for (int i = 0; i < 9; ++i) {
      // Each draw is the low 15 bits of a reference output, and u maps it onto 0..1.
      draw[i] = static_cast<int>(kFirstOutputs[9 * n + i] & 0x7FFF);
      u[i] = draw[i] / 32767.0;
    }
    const GalaxyStar& star = galaxy->stars[n];
    // Radius, side, spread and arm give the position on the spiral.
    const double r = 750.0 / 6.0 * std::tan(u[0] * std::atan(6.0));
    const double spread = (draw[1] % 2 ? 1 : -1) * 30.0 * (1.0 - std::sqrt(1.0 - u[2]));
    // draw 3 mod 5 picks one of five arms 72° apart. Each arm winds 0.6° per unit of radius.
    const double degrees = r * 0.6 + (draw[3] % 5) * 72.0 + spread;
    const double radians = degrees * 3.14159265358979 / 180.0;
    EXPECT_NEAR(star.x, std::cos(radians) * r, 0.01) << n;
    EXPECT_NEAR(star.y, std::sin(radians) * r, 0.01) << n;
    EXPECT_NEAR(star.z, (u[4] - 0.5) * (750.0 - r) * 0.2, 0.01) << n;
    const double m = (750.0 - r) / 750.0;
    EXPECT_NEAR(static_cast<int>(star.colour & 0xFF), (u[5] + 3) * 0.25 * m * 255, 0.5 + 1e-3) << n;
    EXPECT_FLOAT_EQ(star.spriteAngle, static_cast<float>(u[6] * 2047)) << n;
    EXPECT_FLOAT_EQ(star.spriteSpin, static_cast<float>((draw[8] % 2 ? -1 : 1) * kStepsPerRadian * (u[7] + 0.2)))
        << n;
  }
}

TEST_F(GalaxyTest, StarsTakeExactlyNineDrawsEach) {
  ASSERT_EQ(galaxy->Init(), 0);
  // Reseeding with 4357 and drawing 768 × 9 = 6912 values has to reach the same next value, so
  // Init drew exactly nine per star.
  const int next = rand15();
  SeedRand15(4357);
  for (int i = 0; i < 768 * 9; ++i) rand15();
  EXPECT_EQ(next, rand15());
}

// Whether the texture and the vertex buffer should still exist after the scripted call fails.
struct InitFailure {
  offline::Call call;
  bool textureKept;
  bool bufferKept;
};

class GalaxyInitFailureTest : public GalaxyTest, public ::testing::WithParamInterface<InitFailure> {};

// A failed step ends Init at once: nothing after it is made and no random
// value is drawn; what was made stays for the destructor.
TEST_P(GalaxyInitFailureTest, ReturnsMinusOneAndKeepsWhatWasMade) {
  const InitFailure failure = GetParam();
  // The first call of this kind fails.
  offline::ScriptFailure(failure.call, 1);
  EXPECT_EQ(galaxy->Init(), -1);
  EXPECT_EQ(galaxy->spriteTexture != nullptr, failure.textureKept);
  EXPECT_EQ(galaxy->vertexBuffer != nullptr, failure.bufferKept);
  EXPECT_EQ(galaxy->stars, nullptr);
  // The first value drawn after the failure is still the first reference output, so the generator
  // was not advanced.
  EXPECT_EQ(rand15(), static_cast<int>(kFirstOutputs[0] & 0x7FFF));
}

// The four device steps in Init's order; a failed texture lock still keeps the texture itself.
INSTANTIATE_TEST_SUITE_P(EachStep, GalaxyInitFailureTest,
                         ::testing::Values(InitFailure{offline::Call::CreateTexture, false, false},
                                           InitFailure{offline::Call::TextureLockRect, true, false},
                                           InitFailure{offline::Call::CreateVertexBuffer, true, false},
                                           InitFailure{offline::Call::VertexBufferLock, true, true}));

}  // namespace
