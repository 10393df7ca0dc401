#include "vector_math.h"

#include "runtime.h"

void Vec3::Cross(const Vec3& a, const Vec3& b) {
  const float cx = (a.y * b.z) - (a.z * b.y);
  const float cy = (a.z * b.x) - (a.x * b.z);
  const float cz = (a.x * b.y) - (a.y * b.x);
  x = cx;
  y = cy;
  z = cz;
}

float Vec3::Length() const {
  return static_cast<float>(SquareRoot(((x * x) + (y * y)) + (z * z)));
}

void Vec3::Normalize() {
  const float k = 1.0f / Length();
  x = k * x;
  y = k * y;
  z = k * z;
}

Matrix4::Matrix4() {
  m[0][3] = 0.0f;
  m[1][3] = 0.0f;
  m[2][3] = 0.0f;
  m[3][3] = 1.0f;
}

Matrix4& Matrix4::Multiply(Matrix4& out, const Matrix4& other) const {
  float product[4][4];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float t = 0.0f;
      for (int k = 0; k < 4; ++k) t = (m[i][k] * other.m[k][j]) + t;
      product[i][j] = t;
    }
  }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out.m[i][j] = product[i][j];
  return out;
}

Matrix4 Matrix4::TurnAboutZ(float cosine, float sine, const Vec3& translation) {
  Matrix4 turn;
  turn.m[0][0] = cosine;
  turn.m[0][1] = sine;
  turn.m[0][2] = 0.0f;
  turn.m[1][0] = -sine;
  turn.m[1][1] = cosine;
  turn.m[1][2] = 0.0f;
  turn.m[2][0] = 0.0f;
  turn.m[2][1] = 0.0f;
  turn.m[2][2] = 1.0f;
  turn.m[3][0] = translation.x;
  turn.m[3][1] = translation.y;
  turn.m[3][2] = translation.z;
  return turn;
}

void Matrix4::InvertRigid() {
  const Matrix4 old = *this;
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) m[i][k] = old.m[k][i];
  // The new translation is minus the old one turned by the transposed block.
  for (int j = 0; j < 3; ++j)
    m[3][j] = ((-(old.m[3][0] * m[0][j])) - (old.m[3][1] * m[1][j])) - (old.m[3][2] * m[2][j]);
}

void Camera::BuildView() {
  Vec3 forward{eye.x - target.x, eye.y - target.y, eye.z - target.z};
  forward.Normalize();
  const Vec3 worldUp{0.0f, 0.0f, 1.0f};
  Vec3 right;
  right.Cross(worldUp, forward);
  right.Normalize();
  // forward and right are unit length and at right angles, so up needs no
  // normalising of its own.
  Vec3 up;
  up.Cross(forward, right);

  const float c = static_cast<float>(Cosine(roll));
  const float s = static_cast<float>(Sine(roll));
  const Matrix4 rolled = Matrix4::TurnAboutZ(c, s, {0.0f, 0.0f, 0.0f});

  Matrix4 basis;
  basis.m[0][0] = right.x;
  basis.m[0][1] = right.y;
  basis.m[0][2] = right.z;
  basis.m[1][0] = up.x;
  basis.m[1][1] = up.y;
  basis.m[1][2] = up.z;
  basis.m[2][0] = forward.x;
  basis.m[2][1] = forward.y;
  basis.m[2][2] = forward.z;
  basis.m[3][0] = 0.0f;
  basis.m[3][1] = 0.0f;
  basis.m[3][2] = 0.0f;

  // cameraToWorld maps camera space to world space: the rolled axes, then
  // the eye as the origin.
  Matrix4 cameraToWorld;
  rolled.Multiply(cameraToWorld, basis);
  cameraToWorld.m[3][0] = eye.x;
  cameraToWorld.m[3][1] = eye.y;
  cameraToWorld.m[3][2] = eye.z;

  view = cameraToWorld;
  view.InvertRigid();
  // forward points from the target back to the eye; negating the third
  // column puts view z in front of the eye (a left-handed view space).
  for (int i = 0; i < 4; ++i) view.m[i][2] = -view.m[i][2];
}
