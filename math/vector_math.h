// Single-precision geometry for the galaxy: three-component vectors, 4x4
// matrices and a look-at camera with roll.
//
// Conventions: points are row vectors multiplied by a matrix on their right
// (p' = p x m), the translation sits in row 3, world z points up, and the
// camera's view space is left-handed with z growing in front of the eye. In
// a product A x B, A acts first.
//
// Every result is exact to the bit: each float operation is rounded once,
// in the order the code writes it (the library builds without contraction
// into fused multiply-adds), and sin, cos and sqrt take the float argument
// exactly and round their result once to float.
//
// All three types are plain values: copy them freely; nothing is owned.
#pragma once

struct Vec3 {
  float x;
  float y;
  float z;

  // Sets this vector to a x b (order matters: a x b = -(b x a)). Either
  // operand may be this vector.
  void Cross(const Vec3& a, const Vec3& b);
  float Length() const;
  // Scales to length 1 by multiplying with the one rounded reciprocal of
  // the length. A zero vector becomes infinities and NaNs.
  void Normalize();
};

struct Matrix4 {
  // Row i, column j at m[i][j]: rows 0-2 are the images of the axes, row 3
  // the translation, column 3 always (0, 0, 0, 1).
  float m[4][4];

  // Sets column 3 to (0, 0, 0, 1); the other twelve elements are left for
  // the caller to write.
  Matrix4();

  // Writes this x other into out and returns out. The product is formed in
  // a temporary first, so out may be this matrix or other.
  Matrix4& Multiply(Matrix4& out, const Matrix4& other) const;
  // A turn about the z axis by the angle whose cosine and sine are given,
  // then a move by `translation`: rows (c, s, 0), (-s, c, 0), (0, 0, 1) and
  // the translation in row 3.
  static Matrix4 TurnAboutZ(float cosine, float sine, const Vec3& translation);
  // Replaces this matrix by its inverse. Valid only for a rotation (with
  // orthonormal rows) followed by a translation.
  void InvertRigid();
};

struct Camera {
  Vec3 eye;
  Vec3 target;
  // Radians; turns the picture about the viewing direction.
  float roll;
  // The result of BuildView: world space to view space.
  Matrix4 view;

  // Computes view from eye, target and roll. eye must differ from target
  // and must not lie straight above or below it.
  void BuildView();
};
