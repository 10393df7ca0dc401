#include "logo_effect.h"

#include <cstring>

#include "app_state.h"
#include "assets.h"
#include "display.h"
#include "frame_clock.h"
#include "runtime.h"
#include "vertex_layouts.h"

namespace {

constexpr const char* kCreditLines[4] = {"", "Code: Tamrek", "Gfx: Olvanix", "Zik: Sumbrelo"};

constexpr UINT kTextureSize = 256;
// Credit line k lies in texture rows 128 + 16k to 143 + 16k.
constexpr int kCreditFirstRow = 128;
constexpr int kCreditRows = 16;
constexpr int kCreditFontHeight = 16;

// Seconds: each line slides in until 2, holds until 5 and slides out until
// 6, when the next one begins.
constexpr float kSlideInEnd = 2.0f;
constexpr float kHoldEnd = 5.0f;
constexpr float kLineDuration = 6.0f;

// The logo's two parts, one texel to one pixel with no half-texel offset:
// texture rows 0-63 at x 16-272, the right 24 columns (and 8 empty ones)
// from rows 64-127 at x 272-304.
constexpr TexturedVertex kLogoQuads[8] = {
    {16, 400, 0, 1, 0, 0},         {272, 400, 0, 1, 1, 0},      {16, 464, 0, 1, 0, 0.25f},
    {272, 464, 0, 1, 1, 0.25f},    {272, 400, 0, 1, 0, 0.25f},  {304, 400, 0, 1, 0.125f, 0.25f},
    {272, 464, 0, 1, 0, 0.5f},     {304, 464, 0, 1, 0.125f, 0.5f},
};

constexpr D3DCOLOR kBandColour = 0xA0000000;  // black at alpha 160
constexpr ColouredVertex kBand[4] = {
    {0, 424, 0, 1, kBandColour},
    {640, 424, 0, 1, kBandColour},
    {0, 456, 0, 1, kBandColour},
    {640, 456, 0, 1, kBandColour},
};

constexpr float kCreditTop = 432;
constexpr float kCreditBottom = 448;

// A value 0..255 as 4 bits, rounded to nearest (c / 17).
unsigned Nibble(unsigned value) {
  return static_cast<unsigned>(RoundToInt(static_cast<float>(value) * 15.0f / 255.0f));
}

// Rewrites the 256 x 256 B8G8R8A8 image as A4R4G4B4 words in its first
// half. Word i lands on bytes 2i and 2i + 1, which texel i's own read or
// earlier texels' reads have already consumed.
void ConvertToA4R4G4B4(unsigned char* image) {
  for (unsigned i = 0; i < kTextureSize * kTextureSize; ++i) {
    const unsigned char* texel = image + 4 * i;
    const unsigned word = Nibble(texel[3]) << 12 | Nibble(texel[2]) << 8 | Nibble(texel[1]) << 4 | Nibble(texel[0]);
    image[2 * i] = static_cast<unsigned char>(word & 0xFF);
    image[2 * i + 1] = static_cast<unsigned char>(word >> 8);
  }
}

// Creates a vertex buffer of `bytes` in the default pool and lets `write`
// fill it through a whole-buffer lock: 0, or -1 when the buffer cannot be
// created or locked.
template <typename Write>
int MakeVertexBuffer(IDirect3DVertexBuffer8** slot, UINT bytes, DWORD fvf, Write write) {
  if (AppState.device->CreateVertexBuffer(bytes, 0, fvf, D3DPOOL_DEFAULT, slot) < 0) return -1;
  BYTE* data = nullptr;
  if ((*slot)->Lock(0, 0, &data, 0) < 0) return -1;
  write(data);
  (*slot)->Unlock();
  return 0;
}

}  // namespace

LogoEffect::LogoEffect() {
  texture = nullptr;
  logoQuads = nullptr;
  band = nullptr;
  creditQuad = nullptr;
  // As if the last line had just run out: the first frame starts line 0.
  creditIndex = 3;
  creditTime = 10.0f;
}

LogoEffect::~LogoEffect() {
  if (texture) texture->Release();
  if (logoQuads) logoQuads->Release();
  if (band) band->Release();
  if (creditQuad) creditQuad->Release();
}

int LogoEffect::Init() {
  textureFormat = D3DFMT_A8R8G8B8;
  if (UploadTexture(LogoImage, &texture, kTextureSize, kTextureSize, D3DFMT_A8R8G8B8) != 0) {
    // A texture the failed upload left behind would be lost when the
    // second upload fills the slot.
    if (texture) {
      texture->Release();
      texture = nullptr;
    }
    ConvertToA4R4G4B4(LogoImage);
    if (UploadTexture(LogoImage, &texture, kTextureSize, kTextureSize, D3DFMT_A4R4G4B4) != 0) return -1;
    textureFormat = D3DFMT_A4R4G4B4;
  }

  RasteriseCredits();

  if (MakeVertexBuffer(&logoQuads, sizeof kLogoQuads, kTexturedFvf,
                       [](BYTE* data) { std::memcpy(data, kLogoQuads, sizeof kLogoQuads); }) != 0)
    return -1;
  if (MakeVertexBuffer(&band, sizeof kBand, kColouredFvf,
                       [](BYTE* data) { std::memcpy(data, kBand, sizeof kBand); }) != 0)
    return -1;
  // Only y, z and rhw: x, colour, u and v are written as the lines run.
  if (MakeVertexBuffer(&creditQuad, 4 * sizeof(ColouredTexturedVertex), kColouredTexturedFvf, [](BYTE* data) {
        auto* vertices = reinterpret_cast<ColouredTexturedVertex*>(data);
        for (int i = 0; i < 4; ++i) {
          vertices[i].y = i < 2 ? kCreditTop : kCreditBottom;
          vertices[i].z = 0;
          vertices[i].rhw = 1;
        }
      }) != 0)
    return -1;
  return 0;
}

// When the texture cannot be locked the lines are still measured, so the
// quads keep their sizes, but nothing is written through the failed lock:
// the credit rows stay empty and the lines invisible.
void LogoEffect::RasteriseCredits() {
  GlyphCanvas canvas;
  SetUpGlyphCanvas(&canvas, kTextureSize, kCreditFontHeight);
  D3DLOCKED_RECT locked = {};
  const bool writable = texture->LockRect(0, &locked, nullptr, 0) >= 0;

  for (int k = 0; k < 4; ++k) {
    creditWidths[k] = RasteriseGlyphLine(&canvas, kCreditLines[k], 0);
    if (!writable) continue;
    for (int r = 0; r < kCreditRows; ++r) {
      const int y = kCreditFirstRow + kCreditRows * k + r;
      BYTE* row = static_cast<BYTE*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch;
      for (int c = 0; c < static_cast<int>(kTextureSize); ++c) {
        const BYTE level = GlyphCoverage(&canvas, c, r);
        if (textureFormat == D3DFMT_A8R8G8B8) {
          reinterpret_cast<std::uint32_t*>(row)[c] = level * 0x01010101u;
        } else {
          reinterpret_cast<std::uint16_t*>(row)[c] = static_cast<std::uint16_t>(Nibble(level) * 0x1111u);
        }
      }
    }
  }

  if (writable) texture->UnlockRect(0);
  ReleaseGlyphCanvas(&canvas);
}

void LogoEffect::Render() {
  IDirect3DDevice8* device = AppState.device;
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

  // Untextured, the band shows its vertex colour.
  device->SetVertexShader(kColouredFvf);
  device->SetStreamSource(0, band, sizeof(ColouredVertex));
  device->SetTexture(0, nullptr);
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);

  device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
  device->SetTexture(0, texture);
  // With whatever filters are set: linear from the previous frame, point
  // on the first.
  AnimateCredits();

  device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
  device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
  device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
  device->SetVertexShader(kTexturedFvf);
  device->SetStreamSource(0, logoQuads, sizeof(TexturedVertex));
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4, 2);

  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
}

// The slide-out is stepped per frame from where the previous frame left the
// quad, so it covers more ground at higher frame rates (about 2 pixels per
// frame over its second). When the quad cannot be locked the credits stand
// still for the frame: time, line and quad advance only together, so a
// change of line is never half done; the quad is drawn as it was.
void LogoEffect::AnimateCredits() {
  BYTE* data = nullptr;
  if (creditQuad->Lock(0, 0, &data, 0) >= 0) {
    auto* quad = reinterpret_cast<ColouredTexturedVertex*>(data);
    creditTime = creditTime + FrameClock::Step();
    if (creditTime >= kLineDuration) {
      creditIndex = (creditIndex + 1) % 4;
      const float w = static_cast<float>(creditWidths[creditIndex]);
      quad[0].u = quad[2].u = 0;
      quad[1].u = quad[3].u = w / 256.0f;
      // The top edge on the centre of the line's first texel row, the
      // bottom edge on its lower boundary.
      const float b = static_cast<float>(kCreditRows * creditIndex + kCreditFirstRow) / 256.0f;
      quad[0].v = quad[1].v = b + 0.001953125f;
      quad[2].v = quad[3].v = b + 0.0625f;
      // Whatever ran over the six seconds is dropped.
      creditTime = 0;
    }

    const float t = creditTime;
    const float w = static_cast<float>(creditWidths[creditIndex]);
    float left = 0;
    float right = 0;
    D3DCOLOR colour = 0;
    if (t < kSlideInEnd) {
      const float slid = (w + 16.0f) * (t + 2.0f) / 4.0f;
      left = 640.0f - slid;
      right = (w + 640.0f) - slid;
      colour = Grey(RoundToInt(t * 255.0f / 2.0f));
    } else if (t < kHoldEnd) {
      left = 640.0f - w - 16.0f;
      right = 624.0f;
      colour = 0xFFFFFFFF;
    } else {
      const float step = (t - 5.0f) * 4.0f;
      left = quad[0].x - step;
      right = quad[1].x - step;
      colour = Grey(RoundToInt((6.0f - t) * 255.0f));
    }
    quad[0].x = quad[2].x = left;
    quad[1].x = quad[3].x = right;
    for (int i = 0; i < 4; ++i) quad[i].colour = colour;
    creditQuad->Unlock();
  }

  IDirect3DDevice8* device = AppState.device;
  device->SetVertexShader(kColouredTexturedFvf);
  device->SetStreamSource(0, creditQuad, sizeof(ColouredTexturedVertex));
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}
