// Shared by the d3d8 tests: an offline device and the vertex layouts the
// intro draws with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <d3d8.h>
#include <d3d8_offline.h>
#include <platform/backend.h>

namespace d3d8_test {

// Field order follows the flexible vertex format order (position with rhw, then diffuse, then one
// texture-coordinate pair), and sizeof gives the 28-byte stride passed to draws.
struct ColouredTexturedVertex {  // 0x144
  float x, y, z, rhw;
  D3DCOLOR colour;
  float u, v;
};
struct TexturedVertex {  // 0x104
  float x, y, z, rhw;
  float u, v;
};
struct ColouredVertex {  // 0x044
  float x, y, z, rhw;
  D3DCOLOR colour;
};

// Each code matches the struct of the same name and is passed to SetVertexShader before drawing
// with that struct.
constexpr DWORD kColouredTextured = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr DWORD kTextured = D3DFVF_XYZRHW | D3DFVF_TEX1;
constexpr DWORD kColoured = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
// These match the 640×480 back buffer that FullScreenParameters requests. Pixel and frame indexing
// rely on this width.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Automatic depth buffering is on by default. A test that wants a device without depth sets it off
// after this call.
inline D3DPRESENT_PARAMETERS FullScreenParameters(D3DFORMAT format, UINT rate, D3DFORMAT depthFormat) {
  D3DPRESENT_PARAMETERS p{};
  p.BackBufferWidth = 640;
  p.BackBufferHeight = 480;
  p.BackBufferFormat = format;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.Windowed = FALSE;
  p.EnableAutoDepthStencil = TRUE;
  p.AutoDepthStencilFormat = depthFormat;
  p.FullScreen_RefreshRateInHz = rate;
  return p;
}

// An offline Direct3D object and a device in 640x480 X8R8G8B8 with a D24S8
// depth buffer, in a scene, its back buffer cleared to `clearColour`.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The backend is chosen and scripting is reset before anything is created, so faults, padding
    // and callbacks scripted by an earlier test do not leak into this one.
    platform::SelectBackend(platform::Backend::Offline);
    offline::ResetDirect3DScripting();
    // Runs before the device exists, so an override can shape the rasteriser that the device will
    // use.
    ConfigureRasteriser();
    direct3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(direct3d, nullptr);
    D3DPRESENT_PARAMETERS p = FullScreenParameters(D3DFMT_X8R8G8B8, 0, D3DFMT_D24S8);
    ASSERT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
              D3D_OK);
    // The clear and BeginScene let every test compare against clearColour and draw at once.
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clearColour, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
  }

  void TearDown() override {
    // Null checks let a test that released the device itself clear the pointer first.
    if (device) device->Release();
    if (direct3d) direct3d->Release();
  }

  virtual void ConfigureRasteriser() {}

  std::vector<std::uint32_t> Frame() { return offline::ReadBackBuffer(device); }
  // Row-major with kWidth texels per row. For example, (5,2) reads index 2 × 640 + 5 = 1285.
  std::uint32_t Pixel(const std::vector<std::uint32_t>& frame, int x, int y) { return frame[y * kWidth + x]; }

  // Axis-aligned quad as a two-triangle strip: top-left, top-right,
  // bottom-left, bottom-right.
  void DrawColouredQuad(float x1, float y1, float x2, float y2, float z, D3DCOLOR colour) {
    const ColouredVertex quad[4] = {
        {x1, y1, z, 1, colour}, {x2, y1, z, 1, colour}, {x1, y2, z, 1, colour}, {x2, y2, z, 1, colour}};
    device->SetVertexShader(kColoured);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColouredVertex)), D3D_OK);
  }

  void DrawTexturedQuad(float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2,
                        D3DCOLOR colour) {
    // Same strip order as DrawColouredQuad. Each corner carries its own UV, so u2 and v2 of 1
    // stretch the texture over the quad.
    const ColouredTexturedVertex quad[4] = {{x1, y1, 0, 1, colour, u1, v1},
                                            {x2, y1, 0, 1, colour, u2, v1},
                                            {x1, y2, 0, 1, colour, u1, v2},
                                            {x2, y2, 0, 1, colour, u2, v2}};
    device->SetVertexShader(kColouredTextured);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColouredTexturedVertex)), D3D_OK);
  }

  // A one-level texture filled with `texels` (rows of `width` words or
  // 16-bit texels, packed).
  template <typename Texel>
  IDirect3DTexture8* MakeTexture(UINT width, UINT height, D3DFORMAT format, const std::vector<Texel>& texels) {
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &texture), D3D_OK);
    // EXPECT is used rather than ASSERT because gtest's fatal assertions cannot return a value. A
    // failed creation yields null instead.
    if (!texture) return nullptr;
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < height; ++y) {
      // Rows step by the locked pitch, not by width × sizeof(Texel), so padded levels are filled
      // correctly from the packed vector.
      auto* row = reinterpret_cast<Texel*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
      for (UINT x = 0; x < width; ++x) row[x] = texels[y * width + x];
    }
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    return texture;
  }

  // Sets the enable flag and both blend factors together, so no earlier factor is left in place.
  void SetBlend(bool enable, DWORD source, DWORD destination) {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, enable ? TRUE : FALSE);
    device->SetRenderState(D3DRS_SRCBLEND, source);
    device->SetRenderState(D3DRS_DESTBLEND, destination);
  }

  IDirect3D8* direct3d = nullptr;
  IDirect3DDevice8* device = nullptr;
  // Opaque black. SetUp clears to it, and tests compare untouched pixels against it.
  D3DCOLOR clearColour = 0xFF000000;
};

}  // namespace d3d8_test
