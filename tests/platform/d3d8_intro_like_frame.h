// A synthetic frame shaped like the intro's, drawn with the same calls and
// states but without the program's code: 768 additive star sprites in
// three vertex-buffer batches, the band, the credit line and the logo, 240
// depth-masked backdrop tiles and 18 scroll lines from user memory. The
// benchmark times it; the path test compares the rasterisers on it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <d3d8.h>

namespace d3d8_test {

// The constructor builds every texture, the sprite placements and both vertex buffers; after that
// only Draw runs, once per frame, and the destructor releases what the constructor made.
class IntroLikeFrame {
 public:
  // The star buffer holds 512 squares of 6 vertices; z, rhw and uv are written here once, and
  // DrawGalaxy later rewrites only positions and the colours of vertices 0 and 3.
  explicit IntroLikeFrame(IDirect3DDevice8* device) : device_(device) {
    MakeTextures();
    MakeStars();
    device_->CreateVertexBuffer(kStarBufferBytes, D3DUSAGE_WRITEONLY, kStarFormat, D3DPOOL_DEFAULT, &stars_);
    // Four vertices of 20 bytes, the size of Coloured, matching the stride of 20 that DrawLogo
    // sets for this buffer.
    device_->CreateVertexBuffer(4 * 20, 0, 0x044, D3DPOOL_DEFAULT, &band_);
    BYTE* data = nullptr;
    stars_->Lock(0, kStarBufferBytes, &data, D3DLOCK_DISCARD);
    for (int square = 0; square < 512; ++square) {
      // Two triangles per square, (0,0) (1,0) (0,1) and (1,0) (1,1) (0,1); vertex 3 repeats vertex
      // 1's corner and vertex 5 repeats vertex 2's, which DrawGalaxy's positions follow.
      static const float uv[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
      for (int i = 0; i < 6; ++i) {
        Star& v = reinterpret_cast<Star*>(data)[square * 6 + i];
        v.z = 0;
        v.rhw = 1;
        v.u = uv[i][0];
        v.v = uv[i][1];
      }
    }
    stars_->Unlock();
    band_->Lock(0, 0, &data, 0);
    // A 640 x 32 strip from y 424 to 456, in strip order top-left, top-right, bottom-left,
    // bottom-right, black with alpha A0.
    const Coloured band[4] = {
        {0, 424, 0, 1, 0xA0000000}, {640, 424, 0, 1, 0xA0000000}, {0, 456, 0, 1, 0xA0000000}, {640, 456, 0, 1, 0xA0000000}};
    std::memcpy(data, band, sizeof(band));
    band_->Unlock();
  }

  // The device is not released here; the caller owns it.
  ~IntroLikeFrame() {
    stars_->Release();
    band_->Release();
    sprite_->Release();
    logo_->Release();
    lines_->Release();
  }

  // Clear, the scene, EndScene; the caller presents. `frame` turns the
  // sprites and wobbles the tiles a little, as time would.
  void Draw(int frame) {
    // The depth clear to 1.0 is what lets DrawScroller's NOTEQUAL test pass for the first backdrop
    // tile drawn over each pixel.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF10101C, 1.0f, 0);
    device_->BeginScene();
    // Render state carries from one part to the next and across frames: DrawGalaxy sets no
    // ZENABLE, so from the second frame on it runs with the D3DZB_FALSE that DrawScroller leaves.
    DrawGalaxy(frame);
    DrawLogo();
    DrawScroller(frame);
    device_->EndScene();
  }

 private:
  // Seven 4-byte fields, 28 bytes in all; the credit line and the scroll lines also use this
  // layout.
  struct Star {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
  };
  struct Coloured {
    float x, y, z, rhw;
    D3DCOLOR colour;
  };
  struct Textured {
    float x, y, z, rhw;
    float u, v;
  };
  // Fixed per star: the screen centre, the distance from centre to corner, a starting angle and a
  // spin in radians per frame.
  struct Sprite {
    float cx, cy, halfDiagonal, angle, spin;
    D3DCOLOR colour;
  };

  static constexpr DWORD kStarFormat = 0x144;
  // 512 x 6 x 28 = 86016 bytes; each half holds 256 squares, that is 1536 vertices.
  static constexpr UINT kStarBufferBytes = 512 * 6 * sizeof(Star);

  void MakeTextures() {
    // The star: a thin four-pointed flare on black, 32 x 32 R5G6B5, most
    // of it black like the intro's sprite.
    std::vector<std::uint16_t> sprite(32 * 32, 0);
    for (int y = 6; y < 26; ++y) {
      for (int x = 7; x < 25; ++x) {
        const int dx = x - 15, dy = y - 15;
        const int reach = std::abs(dx) + std::abs(dy);
        // Centred on (15, 15): the two axes, a small diamond with reach up to 3, and the diagonals
        // out to reach 8.
        const bool ray = (dx == 0 || dy == 0) || reach <= 3 || (std::abs(dx) == std::abs(dy) && reach <= 8);
        if (!ray) continue;
        // Brightness falls by 5 per step of reach, from 63 at the centre to a floor of 8: reach 5
        // gives 38 and reach 11 gives 8.
        const int g = std::max(8, 63 - 5 * reach);
        // g fills the 6-bit green field and g >> 1 the 5-bit red and blue fields, so the centre's
        // 63 packs to 0xFFFF.
        sprite[y * 32 + x] = static_cast<std::uint16_t>(((g >> 1) << 11) | (g << 5) | (g >> 1));
      }
    }
    sprite_ = Upload(32, 32, D3DFMT_R5G6B5, sprite.data(), 2);
    // The logo texture: a gradient with a shape in alpha, and credit text rows.
    std::vector<std::uint32_t> logo(256 * 256, 0);
    for (int y = 0; y < 192; ++y) {
      for (int x = 0; x < 256; ++x) {
        // Cells of 8 x 8 texels whose diagonal index is a multiple of 3 get alpha 0x40, the rest
        // 0xFF; rows 192 to 255 stay transparent black.
        const std::uint32_t alpha = ((x / 8 + y / 8) % 3) ? 0xFF : 0x40;
        logo[y * 256 + x] = (alpha << 24) | ((x & 0xFF) << 16) | ((y * 4 & 0xFF) << 8) | 0x80;
      }
    }
    logo_ = Upload(256, 256, D3DFMT_A8R8G8B8, logo.data(), 4);
    // The scroll text: grey glyph-like stripes, 512 x 512 R5G6B5.
    std::vector<std::uint16_t> lines(512 * 512, 0);
    // The fixed seed gives the same texture on every run; about one texel in four gets a random
    // grey b, so bright texels consume two draws from the generator.
    std::mt19937 random(11);
    for (std::uint16_t& t : lines) {
      const int b = (random() % 4 == 0) ? static_cast<int>(random() % 256) : 0;
      // The top 5, 6 and 5 bits of b go to red, green and blue, so b = 255 packs to 0xFFFF.
      t = static_cast<std::uint16_t>(((b & 0xF8) << 8) | ((b & 0xFC) << 3) | (b >> 3));
    }
    lines_ = Upload(512, 512, D3DFMT_R5G6B5, lines.data(), 2);
  }

  // The copy goes row by row because the locked Pitch may exceed width * bytesPerTexel; the
  // texture has a single level in the managed pool.
  IDirect3DTexture8* Upload(UINT width, UINT height, D3DFORMAT format, const void* texels, UINT bytesPerTexel) {
    IDirect3DTexture8* texture = nullptr;
    device_->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &texture);
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    for (UINT y = 0; y < height; ++y) {
      std::memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch,
                  static_cast<const BYTE*>(texels) + y * width * bytesPerTexel, width * bytesPerTexel);
    }
    texture->UnlockRect(0);
    return texture;
  }

  // Stars dense towards the centre (about half within 106 units), seen
  // from above at an angle: half-diagonals from about 20 pixels at the far
  // side to 130 at the near rim.
  void MakeStars() {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (Sprite& s : sprites_) {
      // r runs from 0 (u = 0) to 750 (u = 1), and r < 106 whenever u < atan(1) / atan(750 / 106),
      // about 0.55.
      const float r = 106.0f * std::tan(unit(random) * std::atan(750.0f / 106.0f));
      const float theta = unit(random) * 6.2831853f;
      const float gx = r * std::cos(theta) - 200.0f;
      const float gy = r * std::sin(theta);
      // Depth depends only on gy: gy = 0 gives 805 and a half-diagonal of 24.8, while gy = -750
      // gives 152.5 and 131.
      const float depth = 805.0f + 0.87f * gy;
      // Star at r = 0: gx = -200, so cx = 320 - 772.5 * 200 / 805, about 128, and cy = 240.
      s.cx = 320.0f + 772.5f * gx / depth;
      s.cy = 240.0f - 772.5f * (0.45f * gy) / depth;
      s.halfDiagonal = 20000.0f / depth;
      s.angle = unit(random) * 6.2831853f;
      s.spin = (unit(random) - 0.5f) * 0.1f;
      const std::uint32_t a = static_cast<std::uint32_t>((1.0f - r / 750.0f) * 255.0f);
      const std::uint32_t b = a * 3 / 4;
      // a scales alpha and red, b = 3a / 4 scales green and blue: r = 0 gives 0xFFFFBFBF and r =
      // 375 gives a = 127 and b = 95.
      s.colour = (a << 24) | (a << 16) | (b << 8) | b;
    }
  }

  // The sprites add onto the target (ONE/ONE) with their texture modulated by the vertex colour,
  // and they write no depth.
  void DrawGalaxy(int frame) {
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    device_->SetTexture(0, sprite_);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    device_->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device_->SetStreamSource(0, stars_, sizeof(Star));
    device_->SetVertexShader(kStarFormat);
    // Batches 0 and 2 rewrite and draw the first half of the buffer, batch 1 the second; each
    // batch is 256 sprites, 512 triangles.
    for (int batch = 0; batch < 3; ++batch) {
      const int half = batch % 2;
      BYTE* data = nullptr;
      device_->SetStreamSource(0, stars_, sizeof(Star));
      stars_->Lock(half * kStarBufferBytes / 2, kStarBufferBytes / 2, &data, 0);
      Star* square = reinterpret_cast<Star*>(data);
      for (int i = 0; i < 256; ++i, square += 6) {
        const Sprite& s = sprites_[batch * 256 + i];
        const float angle = s.angle + s.spin * static_cast<float>(frame);
        // The corners (h, k), (k, -h), (-h, -k) and (-k, h) lie a quarter turn apart at
        // halfDiagonal from the centre, a square turned by `angle`; spin stays within ±0.05
        // radians per frame.
        const float h = s.halfDiagonal * std::cos(angle);
        const float k = s.halfDiagonal * std::sin(angle);
        square[0].x = s.cx + h, square[0].y = s.cy + k;
        square[1].x = s.cx + k, square[1].y = s.cy - h;
        square[2].x = s.cx - k, square[2].y = s.cy + h;
        square[3].x = s.cx + k, square[3].y = s.cy - h;
        square[4].x = s.cx - h, square[4].y = s.cy - k;
        square[5].x = s.cx - k, square[5].y = s.cy + h;
        // Only vertices 0 and 3 get a colour, because under flat shading each triangle takes its
        // first vertex's colour.
        square[0].colour = square[3].colour = s.colour;
      }
      stars_->Unlock();
      // Start vertex half * 1536 is the first vertex of the half that was just filled.
      device_->DrawPrimitive(D3DPT_TRIANGLELIST, half * 1536, 512);
    }
  }

  // The band comes first, untextured and alpha-blended; then the credit line and the logo from
  // user memory; the part ends by restoring blending off, clockwise culling and linear filters.
  void DrawLogo() {
    device_->SetRenderState(D3DRS_ZENABLE, FALSE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetVertexShader(0x044);
    device_->SetStreamSource(0, band_, 20);
    device_->SetTexture(0, nullptr);
    device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    device_->SetTexture(0, logo_);
    // The credit line: 100 texels of a text row, 1:1 across, fading.
    const Star credit[4] = {{424, 432, 0, 1, 0xC0C0C0C0, 0, 0.5f + 1.0f / 512},
                            {524, 432, 0, 1, 0xC0C0C0C0, 100.0f / 256, 0.5f + 1.0f / 512},
                            {424, 448, 0, 1, 0xC0C0C0C0, 0, 0.5625f},
                            {524, 448, 0, 1, 0xC0C0C0C0, 100.0f / 256, 0.5625f}};
    // Stage 0 still modulates from DrawGalaxy, so 0xC0C0C0C0 dims the credit texels: u spans 100
    // texels over 100 pixels, and v from 128.5 / 256 to 144 / 256 spans rows 128 to 144 over 16
    // pixels.
    device_->SetVertexShader(kStarFormat);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, credit, sizeof(Star));
    for (D3DTEXTURESTAGESTATETYPE filter : {D3DTSS_MAGFILTER, D3DTSS_MINFILTER, D3DTSS_MIPFILTER}) {
      device_->SetTextureStageState(0, filter, D3DTEXF_POINT);
    }
    // Both quads map 1:1 under point filtering: 256 x 64 pixels to 256 texels and v 0 to 0.25 (64
    // rows), then 32 x 64 pixels to u 0 to 0.125 (32 texels) and v 0.25 to 0.5.
    const Textured logo[8] = {{16, 400, 0, 1, 0, 0},         {272, 400, 0, 1, 1, 0},
                              {16, 464, 0, 1, 0, 0.25f},     {272, 464, 0, 1, 1, 0.25f},
                              {272, 400, 0, 1, 0, 0.25f},    {304, 400, 0, 1, 0.125f, 0.25f},
                              {272, 464, 0, 1, 0, 0.5f},     {304, 464, 0, 1, 0.125f, 0.5f}};
    device_->SetVertexShader(0x104);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, logo, sizeof(Textured));
    device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, logo + 4, sizeof(Textured));
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    for (D3DTEXTURESTAGESTATETYPE filter : {D3DTSS_MAGFILTER, D3DTSS_MINFILTER, D3DTSS_MIPFILTER}) {
      device_->SetTextureStageState(0, filter, D3DTEXF_LINEAR);
    }
  }

  void DrawScroller(int frame) {
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    // The backdrop: 240 overlapping tiles, each pixel darkened once.
    device_->SetTexture(0, nullptr);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device_->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    // Every tile is drawn at z 0.5: the first tile over a pixel passes NOTEQUAL against the
    // cleared 1.0 and writes 0.5, and later tiles fail there.
    device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_NOTEQUAL);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetVertexShader(0x044);
    for (int tile = 0; tile < 240; ++tile) {
      const float phase = static_cast<float>(tile * 37 + frame);
      // 20 columns by 12 rows, spaced about 18.4 and 24.4 pixels apart but about 38 x 50 in size,
      // so the tiles overlap; tile 0 on frame 0 sits at (245, 70) with hw 19.2 and hh 25.2.
      const float cx = static_cast<float>(tile % 20) * 350.0f / 19.0f + 245.0f + 10.0f * std::sin(phase * 0.013f);
      const float cy = static_cast<float>(268 * (tile / 20)) / 11.0f + 60.0f + 10.0f * std::cos(phase * 0.011f);
      const float size = 1.2f + 0.1f * std::sin(phase * 0.007f);
      const float hw = size * 16.0f;
      const float hh = size * 21.0f;
      const Coloured quad[4] = {{cx - hw, cy - hh, 0.5f, 1, 0xA0000000},
                                {cx + hw, cy - hh, 0.5f, 1, 0xA0000000},
                                {cx - hw, cy + hh, 0.5f, 1, 0xA0000000},
                                {cx + hw, cy + hh, 0.5f, 1, 0xA0000000}};
      device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Coloured));
    }
    device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    // The text lines: added, fading at the top and the bottom.
    device_->SetTexture(0, lines_);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device_->SetVertexShader(kStarFormat);
    // The offset steps by a quarter pixel per frame through 0 to 3.75 and then repeats, sixteen
    // frames to one 16-pixel line.
    const float scroll = static_cast<float>(frame % 16) * 0.25f;
    for (int line = 0; line < 18; ++line) {
      const float y = static_cast<float>(line * 16) - scroll;
      const float v0 = static_cast<float>((line * 16) % 512) / 512.0f;
      const D3DCOLOR top = y < 16 ? 0x40404040 : y > 236 ? 0x80808080 : 0xFFFFFFFF;
      const D3DCOLOR bottom = y > 220 ? 0x20202020 : 0xFFFFFFFF;
      const Star quad[4] = {{245, y + 74, 0, 1, top, 0, v0},
                            {595, y + 74, 0, 1, top, 350.0f / 512, v0},
                            {245, y + 90, 0, 1, bottom, 0, v0 + 16.0f / 512},
                            {595, y + 90, 0, 1, bottom, 350.0f / 512, v0 + 16.0f / 512}};
      device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Star));
    }
    // Gouraud shading is left on here, and DrawGalaxy sets flat shading again on the next frame.
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  }

  IDirect3DDevice8* device_;
  IDirect3DTexture8* sprite_ = nullptr;
  IDirect3DTexture8* logo_ = nullptr;
  IDirect3DTexture8* lines_ = nullptr;
  IDirect3DVertexBuffer8* stars_ = nullptr;
  IDirect3DVertexBuffer8* band_ = nullptr;
  // Three batches of 256 sprites.
  Sprite sprites_[768];
};

}  // namespace d3d8_test
