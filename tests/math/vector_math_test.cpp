/*
 * Checks the vector and matrix helpers under the row-vector convention, where a point p maps to p
 * times m and row 3 holds the translation. Several tests compare exact bits rather than
 * tolerances, so they fix the order of rounding in Cross and Multiply. They also fix whether an
 * output may alias an input. Transform is the reference for how a matrix maps a point. BuildView
 * tests feed it world offsets from the target to read the picture axes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "vector_math.h"

namespace {

constexpr float kHalfPi = 1.57079632679f;

// p x m for the point p (row vector with w = 1).
Vec3 Transform(const Vec3& p, const Matrix4& m) {
  // Column j of the result is the dot product of (x, y, z, 1) with column j of m. Column 3 is
  // ignored, so no divide by w takes place.
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
          p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

void ExpectNear(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

Matrix4 FromRows(const float (&rows)[4][4]) {
  Matrix4 m;
  std::memcpy(m.m, rows, sizeof m.m);
  return m;
}

// Compares bits, not values, so 0 and -0 count as different, and so do two NaNs with different
// bits.
bool SameBits(const Matrix4& a, const Matrix4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

TEST(Vec3Cross, GivesTheRightHandedProduct) {
  struct Case {
    Vec3 a, b, expected;
  };
  // Traced for the first case: x = a.y*b.z - a.z*b.y = 0 - 1*(-0.6) = 0.6, and y and z both come
  // out 0.
  const Case cases[] = {
      {{0, 0, 1}, {0, -0.6f, 0.8f}, {0.6f, 0, 0}},
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    Vec3 v;
    v.Cross(c.a, c.b);
    EXPECT_EQ(v.x, c.expected.x);
    EXPECT_EQ(v.y, c.expected.y);
    EXPECT_EQ(v.z, c.expected.z);
  }
}

TEST(Vec3Cross, RoundsEachProductBeforeTheDifference) {
  // (1 + 2^-13)^2 rounds to 1 + 2^-12, the other product exactly, so the
  // rounded products cancel; a fused multiply-add would leave 2^-26.
  const float e = std::ldexp(1.0f, -13);
  const Vec3 a{0, 1 + e, 1};
  const Vec3 b{0, 1 + 2 * e, 1 + e};
  Vec3 v;
  v.Cross(a, b);
  EXPECT_EQ(v.x, 0.0f);
}

// Checks (1, 0, 0) x (0, 1, 0) = (0, 0, 1) with the result written into a. This holds only if
// every component is computed before any component of v is overwritten.
TEST(Vec3Cross, MayWriteIntoAnOperand) {
  Vec3 v{1, 0, 0};
  v.Cross(v, Vec3{0, 1, 0});
  EXPECT_EQ(v.x, 0.0f);
  EXPECT_EQ(v.y, 0.0f);
  EXPECT_EQ(v.z, 1.0f);
}

TEST(Vec3, NormalizeGivesUnitLength) {
  // 9 + 16 = 25 has an exact square root, so the length is compared exactly before Normalize.
  Vec3 v{0, -3, 4};
  EXPECT_EQ(v.Length(), 5.0f);
  v.Normalize();
  EXPECT_FLOAT_EQ(v.y, -0.6f);
  EXPECT_FLOAT_EQ(v.z, 0.8f);
  EXPECT_FLOAT_EQ(v.Length(), 1.0f);
}

// Only column three is checked: a default Matrix4 holds (0, 0, 0, 1) there.
TEST(Matrix4, ConstructionSetsColumnThree) {
  const Matrix4 m;
  EXPECT_EQ(m.m[0][3], 0.0f);
  EXPECT_EQ(m.m[1][3], 0.0f);
  EXPECT_EQ(m.m[2][3], 0.0f);
  EXPECT_EQ(m.m[3][3], 1.0f);
}

const float kRowsA[4][4] = {{1, 2, 3, 0}, {-4, 5, 0.5f, 0}, {0, 7, -1, 0}, {10, 20, 30, 1}};
const float kRowsB[4][4] = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 2, 0}, {3, -2, 1, 1}};

// With row vectors, p * (a * b) = (p * a) * b, so the product maps p through a first and then
// through b.
TEST(Matrix4Multiply, AppliesThisFirstThenOther) {
  const Matrix4 a = FromRows(kRowsA);
  const Matrix4 b = FromRows(kRowsB);
  Matrix4 product;
  a.Multiply(product, b);
  const Vec3 p{0.5f, -1, 2};
  ExpectNear(Transform(p, product), Transform(Transform(p, a), b));
}

TEST(Matrix4Multiply, SumsTheProductsInOrderOfK) {
  // Row (1e8, 1, -1e8, 1) times a column of ones: summed k = 0..3 in order
  // the 1 added to 1e8 is lost, the last one survives; any other order or
  // an exact sum gives 0 or 2.
  const float row[4][4] = {{1e8f, 1, -1e8f, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}};
  const float ones[4][4] = {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 1}};
  Matrix4 product;
  FromRows(row).Multiply(product, FromRows(ones));
  EXPECT_EQ(product.m[0][0], 1.0f);
}

// All three products must match to the bit. a.Multiply must also return the matrix it wrote, which
// here is intoThis.
TEST(Matrix4Multiply, OutMayBeEitherOperand) {
  const Matrix4 a = FromRows(kRowsA);
  const Matrix4 b = FromRows(kRowsB);
  Matrix4 separate;
  a.Multiply(separate, b);

  Matrix4 intoThis = a;
  Matrix4& returned = intoThis.Multiply(intoThis, b);
  EXPECT_EQ(&returned, &intoThis);
  EXPECT_TRUE(SameBits(intoThis, separate));

  Matrix4 intoOther = b;
  a.Multiply(intoOther, intoOther);
  EXPECT_TRUE(SameBits(intoOther, separate));
}

// A pure translation inverts exactly by negating row 3, so every entry is compared with ==.
TEST(Matrix4InvertRigid, InvertsTranslationsAndTheIdentity) {
  struct Case {
    float tx, ty, tz;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{3, -7.5f, 12}}) {
    const float rows[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {c.tx, c.ty, c.tz, 1}};
    Matrix4 m = FromRows(rows);
    m.InvertRigid();
    const float expected[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-c.tx, -c.ty, -c.tz, 1}};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_EQ(m.m[i][j], expected[i][j]) << i << "," << j;
  }
}

// Row 0 is (0.6, 0.8) and row 1 is (-0.8, 0.6): a turn in the xy plane, since 0.36 + 0.64 = 1,
// plus the translation (5, -2, 9). Mapping p through m and then its inverse must bring p back.
TEST(Matrix4InvertRigid, UndoesATurnAndTranslation) {
  const float c = 0.6f, s = 0.8f;
  const float rows[4][4] = {{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {5, -2, 9, 1}};
  const Matrix4 m = FromRows(rows);
  Matrix4 inverse = m;
  inverse.InvertRigid();
  const Vec3 p{1.5f, 4, -3};
  ExpectNear(Transform(Transform(p, m), inverse), p);
  EXPECT_EQ(inverse.m[3][3], 1.0f);
  EXPECT_EQ(inverse.m[0][3], 0.0f);
}

// The target is always the origin; BuildView fills camera.view from eye, target and roll.
Camera CameraAt(Vec3 eye, float roll) {
  Camera camera;
  camera.eye = eye;
  camera.target = {0, 0, 0};
  camera.roll = roll;
  camera.BuildView();
  return camera;
}

// From (0, -3, 4) the target is 5 away along (0, 0.6, -0.8), which is column 2. So the origin
// lands at view z = 5, and up (0, 0.8, 0.6) is column 1.
TEST(CameraBuildView, LooksAtTheTargetFromTheEye) {
  const Camera camera = CameraAt({0, -3, 4}, 0);
  const float expected[4][4] = {{1, 0, 0, 0}, {0, 0.8f, 0.6f, 0}, {0, 0.6f, -0.8f, 0}, {0, 0, 5, 1}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(camera.view.m[i][j], expected[i][j], 1e-6f) << i << "," << j;
  // Straight above the target is up on the picture.
  EXPECT_GT(Transform({0, 0, 1}, camera.view).y, 0.0f);
}

TEST(CameraBuildView, RollTurnsThePictureAboutTheViewingDirection) {
  // Unrolled, right is (1, 0, 0) and up (0, 0.8, 0.6); a quarter-turn roll
  // makes up the camera's x axis and minus right its y axis.
  const Vec3 right{1, 0, 0};
  const Vec3 up{0, 0.8f, 0.6f};
  const Camera level = CameraAt({0, -3, 4}, 0);
  // right and up are offsets from the target, so their view z stays 5 while x and y show where
  // they lie on the picture.
  ExpectNear(Transform(right, level.view), {1, 0, 5});
  ExpectNear(Transform(up, level.view), {0, 1, 5});
  const Camera rolled = CameraAt({0, -3, 4}, kHalfPi);
  ExpectNear(Transform(up, rolled.view), {1, 0, 5});
  ExpectNear(Transform(right, rolled.view), {0, -1, 5});
}

}  // namespace
