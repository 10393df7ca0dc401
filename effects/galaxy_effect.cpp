#include "galaxy_effect.h"

#include <cstdint>

#include "app_state.h"
#include "assets.h"
#include "display.h"
#include "frame_clock.h"
#include "random.h"
#include "runtime.h"
#include "vector_math.h"
#include "vertex_layouts.h"

namespace {

constexpr int kStarCount = 768;
constexpr int kStarsPerBatch = 256;
constexpr int kBatches = kStarCount / kStarsPerBatch;
constexpr int kSpriteSize = 32;

// A square is the triangles (0, 1, 2) and (3, 4, 5). With flat shading each
// takes its colour from its first vertex, so only vertices 0 and 3 ever get
// a colour.
constexpr int kVerticesPerSquare = 6;
constexpr UINT kSquareBytes = kVerticesPerSquare * sizeof(ColouredTexturedVertex);
constexpr UINT kHalfBytes = kStarsPerBatch * kSquareBytes;
constexpr UINT kBufferBytes = 2 * kHalfBytes;
constexpr UINT kHalfVertices = kStarsPerBatch * kVerticesPerSquare;
constexpr UINT kTrianglesPerBatch = kStarsPerBatch * 2;
static_assert(kSquareBytes == 168 && kHalfBytes == 43008 && kBufferBytes == 86016 && kHalfVertices == 1536);

// Texture coordinates of the six vertices; z = 0 and rhw = 1 for all.
constexpr float kSquareU[kVerticesPerSquare] = {0, 1, 0, 1, 1, 0};
constexpr float kSquareV[kVerticesPerSquare] = {0, 0, 1, 0, 1, 1};

// The single-precision 3.141592 (bits 0x40490FD8), not pi to full precision.
constexpr float kPi = 3.141592f;
// u = float(n) / 32767 for the next value n of rand15: in [0, 1].
float NextUnit() { return static_cast<float>(rand15()) / 32767.0f; }

bool NextIsOdd() { return (rand15() & 1) != 0; }

float Sin(float radians) { return static_cast<float>(Sine(radians)); }
float Cos(float radians) { return static_cast<float>(Cosine(radians)); }

// Nine draws of rand15, in this order: radius, arm side, spread, arm,
// height, colour, sprite angle, spin speed, spin direction.
GalaxyStar MakeStar() {
  GalaxyStar star;
  const float r = RandomCauchy(750.0f);
  const float sign = NextIsOdd() ? 1.0f : -1.0f;
  const float spread = RandomRamp(30.0f) * sign;
  const float arm = (static_cast<float>(rand15() % 5) * 360.0f) / 5.0f;
  // Degrees to radians; each arm winds 0.6 degrees further per unit of
  // distance.
  const float theta = ((((r * 0.6f) + arm) + spread) * kPi) / 180.0f;
  star.x = Cos(theta) * r;
  star.y = Sin(theta) * r;

  // Thickest at the centre, flat at the rim.
  const float t = 750.0f - r;
  star.z = (((NextUnit() - 0.5f) * t) * 150.0f) / 750.0f;

  // Alpha = red = a, green = blue = b, fading to black at the rim; b lies
  // between three quarters of a and a. r < 750 keeps both at most 255, so
  // the packing has no carries.
  const float m = t / 750.0f;
  const auto a = static_cast<std::uint32_t>(RoundToInt(m * 255.0f));
  const auto b = static_cast<std::uint32_t>(RoundToInt((((NextUnit() + 3.0f) * 0.25f) * m) * 255.0f));
  star.colour = ((a * 65536u) + b) * 257u;

  star.spriteAngle = NextUnit() * 2047.0f;
  const float s = NextUnit() + 0.2f;
  star.spriteSpin = NextIsOdd() ? -kStepsPerRadian * s : kStepsPerRadian * s;
  return star;
}

// z, rhw and texture coordinates of every vertex; they survive every later
// lock, as the per-frame locks neither discard nor overwrite them.
void WriteConstantVertexFields(ColouredTexturedVertex* vertices) {
  for (int square = 0; square < 2 * kStarsPerBatch; ++square) {
    for (int corner = 0; corner < kVerticesPerSquare; ++corner) {
      ColouredTexturedVertex& vertex = vertices[square * kVerticesPerSquare + corner];
      vertex.z = 0.0f;
      vertex.rhw = 1.0f;
      vertex.u = kSquareU[corner];
      vertex.v = kSquareV[corner];
    }
  }
}

// The camera's view, a 45-degree perspective over 640 pixels and the
// galaxy's turn, combined into one matrix: M = G x (V x P). Only columns 0
// to 2 are used; the divide takes the projected depth from column 2.
Matrix4 BuildStarTransform(float rotation) {
  Camera camera;
  camera.eye = {0.0f, (Cos(rotation * 1.7f) * 100.0f) - 800.0f, 400.0f};
  camera.target = {0.0f, 0.0f, 0.0f};
  camera.roll = (Cos(rotation * -1.17f) * Sin(rotation * 0.97f)) * 0.3f;
  camera.BuildView();

  // The tangent of the double 3.141592 / 8 is rounded to float before the
  // division.
  const float focal = 320.0f / static_cast<float>(Tangent(0.3926990032196045));
  Matrix4 projection;
  for (auto& row : projection.m)
    for (float& element : row) element = 0.0f;
  projection.m[0][0] = focal;
  projection.m[1][1] = focal;
  projection.m[2][2] = 1.0002f;
  projection.m[2][3] = 1.0f;
  projection.m[3][2] = -1.0002f;

  // Turns the galaxy about its vertical axis and moves its centre 200
  // units along -x, left of the screen's middle.
  const float c = Cos(rotation);
  const float s = Sin(rotation);
  const Matrix4 turn = Matrix4::TurnAboutZ(c, s, {-200.0f, 0.0f, 0.0f});

  Matrix4 viewProjection;
  camera.view.Multiply(viewProjection, projection);
  Matrix4 transform;
  turn.Multiply(transform, viewProjection);
  return transform;
}

void SetDrawStates(IDirect3DDevice8* device, IDirect3DTexture8* sprite) {
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
  device->SetTexture(0, sprite);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
}

// Projects one star into its square: the centre, and the corners 20000 / Z
// pixels from it, turned by the sprite angle through two table lookups.
void WriteSquare(ColouredTexturedVertex* square, const GalaxyStar& star, const Matrix4& m, const float* cosTable) {
  const float X = (((m.m[0][0] * star.x) + (m.m[2][0] * star.z)) + (m.m[1][0] * star.y)) + m.m[3][0];
  const float Y = (((m.m[0][1] * star.x) + (m.m[2][1] * star.z)) + (m.m[1][1] * star.y)) + m.m[3][1];
  const float Z = (((m.m[0][2] * star.x) + (m.m[2][2] * star.z)) + (m.m[1][2] * star.y)) + m.m[3][2];
  const float q = 1.0f / Z;
  const float cx = (q * X) + 320.0f;
  const float cy = 240.0f - (q * Y);

  const auto step = static_cast<std::int32_t>(RoundToInt(star.spriteAngle));
  const float h = q * CosineAt(cosTable, step);
  const float k = q * MinusSineAt(cosTable, step);

  square[0].x = h + cx;
  square[0].y = k + cy;
  square[1].x = k + cx;
  square[1].y = cy - h;
  square[2].x = cx - k;
  square[2].y = h + cy;
  square[3].x = k + cx;
  square[3].y = cy - h;
  square[4].x = cx - h;
  square[4].y = cy - k;
  square[5].x = cx - k;
  square[5].y = h + cy;
  square[0].colour = star.colour;
  square[3].colour = star.colour;
}

}  // namespace

GalaxyEffect::GalaxyEffect()
    : starCount(kStarCount), rotation(0.0f), vertexBuffer(nullptr), stars(nullptr), spriteTexture(nullptr) {}

GalaxyEffect::~GalaxyEffect() {
  if (stars) ReleaseBlock(stars);
  if (spriteTexture) spriteTexture->Release();
  if (vertexBuffer) vertexBuffer->Release();
}

int GalaxyEffect::Init() {
  IDirect3DDevice8* device = AppState.device;
  if (UploadTexture(StarSprite, &spriteTexture, kSpriteSize, kSpriteSize, D3DFMT_R5G6B5) != 0) return -1;
  if (device->CreateVertexBuffer(kBufferBytes, D3DUSAGE_WRITEONLY, kColouredTexturedFvf, D3DPOOL_DEFAULT,
                                 &vertexBuffer) < 0)
    return -1;

  BYTE* data = nullptr;
  if (vertexBuffer->Lock(0, kBufferBytes, &data, D3DLOCK_DISCARD) != D3D_OK) return -1;
  WriteConstantVertexFields(reinterpret_cast<ColouredTexturedVertex*>(data));
  vertexBuffer->Unlock();

  stars = static_cast<GalaxyStar*>(AllocateBlock(starCount * sizeof(GalaxyStar)));
  for (int n = 0; n < starCount; ++n) stars[n] = MakeStar();

  FillCosineTable(cosTable, 20000.0f);
  return 0;
}

void GalaxyEffect::Render() {
  IDirect3DDevice8* device = AppState.device;
  const float dt = FrameClock::Step();
  rotation = rotation - (dt * 0.1f);
  const Matrix4 transform = BuildStarTransform(rotation);

  SetDrawStates(device, spriteTexture);
  device->SetStreamSource(0, vertexBuffer, sizeof(ColouredTexturedVertex));
  device->SetVertexShader(kColouredTexturedFvf);

  // Consecutive batches use different halves, so no batch locks the half
  // the batch just before it handed to DrawPrimitive; the flagless lock
  // waits for a pending draw and keeps the constant fields.
  for (int batch = 0; batch < kBatches; ++batch) {
    const UINT half = batch % 2;
    GalaxyStar* batchStars = stars + batch * kStarsPerBatch;
    BYTE* data = nullptr;
    // Nothing is written through a failed lock, and that batch is not drawn.
    ColouredTexturedVertex* squares = vertexBuffer->Lock(half * kHalfBytes, kHalfBytes, &data, 0) == D3D_OK
                                ? reinterpret_cast<ColouredTexturedVertex*>(data)
                                : nullptr;
    for (int n = 0; n < kStarsPerBatch; ++n) {
      GalaxyStar& star = batchStars[n];
      if (squares) WriteSquare(squares + n * kVerticesPerSquare, star, transform, cosTable);
      // The spin follows time whether or not the batch could be drawn.
      star.spriteAngle = (dt * star.spriteSpin) + star.spriteAngle;
    }
    if (squares) {
      vertexBuffer->Unlock();
      device->DrawPrimitive(D3DPT_TRIANGLELIST, half * kHalfVertices, kTrianglesPerBatch);
    }
  }
}
