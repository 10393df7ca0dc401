// Textures, surfaces, vertex buffers, reference counts, device states, the
// scene rules and the frame sink.
#include <cstring>
#include <vector>

#include <win32_offline.h>

#include "d3d8_test_support.h"

namespace {

using namespace d3d8_test;

// Each test starts from the DeviceTest fixture: a device already inside a scene, with its back
// buffer and depth buffer cleared.
class Resources : public DeviceTest {};

// One expected description for a one-level texture: pitch is the byte step between rows that
// LockRect reports, and size is the byte count of the whole level that GetDesc reports.
struct DescCase {
  D3DFORMAT format;
  UINT width, height;
  INT pitch;
  UINT size;
};

TEST_F(Resources, TextureLevelsDescribeThemselves) {
  // Uncompressed rows are width times bytes per texel. For example, A8R8G8B8 at 256 wide gives 256
  // × 4 = 1024, and 1024 × 256 rows = 262144. R8G8B8 at 4×2 gives 4 × 3 = 12, and 12 × 2 = 24. DXT
  // formats count in 4×4 blocks: DXT1 at 16×16 has 4 blocks of 8 bytes per block row (pitch 32),
  // and 4 block rows give 128. DXT5 blocks are 16 bytes, giving 64 and 256.
  const DescCase cases[] = {
      {D3DFMT_A8R8G8B8, 256, 256, 1024, 262144}, {D3DFMT_A4R4G4B4, 256, 256, 512, 131072},
      {D3DFMT_R5G6B5, 32, 32, 64, 2048},         {D3DFMT_R8G8B8, 4, 2, 12, 24},
      {D3DFMT_A1R5G5B5, 8, 8, 16, 128},          {D3DFMT_X8R8G8B8, 8, 8, 32, 256},
      {D3DFMT_X1R5G5B5, 8, 8, 16, 128},          {D3DFMT_DXT1, 16, 16, 32, 128},
      {D3DFMT_DXT5, 16, 16, 64, 256},
  };
  for (const DescCase& c : cases) {
    IDirect3DTexture8* texture = nullptr;
    // The format is streamed into the message so a failing row can be told apart. ASSERT ends the
    // test, because the calls below would otherwise use a null texture.
    ASSERT_EQ(device->CreateTexture(c.width, c.height, 1, 0, c.format, D3DPOOL_MANAGED, &texture), D3D_OK)
        << c.format;
    EXPECT_EQ(texture->GetLevelCount(), 1u);
    IDirect3DSurface8* surface = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(surface->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Format, c.format);
    EXPECT_EQ(desc.Width, c.width);
    EXPECT_EQ(desc.Height, c.height);
    EXPECT_EQ(desc.Size, c.size) << c.format;
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    D3DLOCKED_RECT locked;
    // A null rectangle locks the whole level. Pitch is read here because the surface description
    // carries no pitch.
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(locked.Pitch, c.pitch) << c.format;
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    // The surface from GetSurfaceLevel holds a reference of its own, so both objects are released.
    surface->Release();
    texture->Release();
  }
}

TEST_F(Resources, TexturesTheDeviceCannotMakeAreRefused) {
  // Each row changes one thing from an accepted 256×256 one-level A8R8G8B8 texture: width 300,
  // width 4096 against height 16, two levels, render-target usage, a depth format, or zero width.
  struct {
    UINT width, height, levels;
    DWORD usage;
    D3DFORMAT format;
  } const refused[] = {
      {300, 256, 1, 0, D3DFMT_A8R8G8B8},  {4096, 16, 1, 0, D3DFMT_A8R8G8B8},
      {256, 256, 2, 0, D3DFMT_A8R8G8B8},  {256, 256, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8},
      {256, 256, 1, 0, D3DFMT_D16},       {0, 256, 1, 0, D3DFMT_A8R8G8B8},
  };
  for (const auto& c : refused) {
    IDirect3DTexture8* texture = nullptr;
    // Any negative HRESULT counts as refusal. The out pointer must also stay null, so callers can
    // test either one.
    EXPECT_LT(device->CreateTexture(c.width, c.height, c.levels, c.usage, c.format, D3DPOOL_MANAGED, &texture), 0);
    EXPECT_EQ(texture, nullptr);
  }
}

// Padded rows: each row starts a pitch apart, and what lies between the
// rows is left as it was.
TEST_F(Resources, PaddedPitchSeparatesRows) {
  // With 8 scripted bytes of padding, a 2-texel A8R8G8B8 row (2 × 4 = 8 bytes) gets a pitch of 8 +
  // 8 = 16. That is the value asserted below.
  offline::ScriptTexturePitchPadding(8);
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  ASSERT_EQ(locked.Pitch, 16);
  auto* bytes = static_cast<BYTE*>(locked.pBits);
  const std::uint32_t texels[4] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
  // Row 0 goes at offset 0, marker bytes fill the padding at 8..15, and row 1 starts at the pitch,
  // 16.
  std::memcpy(bytes, texels, 8);
  std::memcpy(bytes + 8, "padding!", 8);
  std::memcpy(bytes + 16, texels + 2, 8);
  ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  // Relocking after the unlock must show the padding bytes as they were written.
  EXPECT_EQ(std::memcmp(static_cast<BYTE*>(locked.pBits) + 8, "padding!", 8), 0);
  ASSERT_EQ(texture->UnlockRect(0), D3D_OK);

  device->SetTexture(0, texture);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  // A 2×2 quad mapping UV 0..1 gives one texel per pixel. The white diffuse colour leaves each
  // texel unchanged under stage 0's default modulate.
  DrawTexturedQuad(0, 0, 2, 2, 0, 0, 1, 1, 0xFFFFFFFF);
  const std::vector<std::uint32_t> frame = Frame();
  EXPECT_EQ(Pixel(frame, 0, 0), texels[0]);
  EXPECT_EQ(Pixel(frame, 1, 0), texels[1]);
  EXPECT_EQ(Pixel(frame, 0, 1), texels[2]);
  EXPECT_EQ(Pixel(frame, 1, 1), texels[3]);
  texture->Release();
}

// Three refusals: unlocking a level that is not locked, locking a level that does not exist, and
// locking a level twice.
TEST_F(Resources, LockRulesOfTextures) {
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
  D3DLOCKED_RECT locked;
  EXPECT_LT(texture->UnlockRect(0), 0) << "not locked";
  EXPECT_LT(texture->LockRect(1, &locked, nullptr, 0), 0) << "no level 1";
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  EXPECT_LT(texture->LockRect(0, &locked, nullptr, 0), 0) << "already locked";
  EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
  texture->Release();
}

// Pairs a scriptable call with the label used in failure messages.
struct FaultCase {
  offline::Call call;
  const char* what;
};

// Each scripted fault hits exactly the chosen call, counted from arming.
TEST_F(Resources, ScriptedFaultsHitTheChosenCalls) {
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
  IDirect3DVertexBuffer8* buffer = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(64, 0, kColoured, D3DPOOL_DEFAULT, &buffer), D3D_OK);

  // Makes one call of the given kind and undoes what a success leaves behind (a release or an
  // unlock), so every attempt starts from the same state. Where there is an out pointer, it must
  // be non-null exactly when the call succeeds. Kinds without a case report D3D_OK.
  const auto attempt = [&](offline::Call call) -> HRESULT {
    switch (call) {
      case offline::Call::CreateTexture: {
        IDirect3DTexture8* made = nullptr;
        const HRESULT r = device->CreateTexture(8, 8, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &made);
        EXPECT_EQ(made != nullptr, r == D3D_OK);
        if (made) made->Release();
        return r;
      }
      case offline::Call::CreateVertexBuffer: {
        IDirect3DVertexBuffer8* made = nullptr;
        const HRESULT r = device->CreateVertexBuffer(64, 0, kColoured, D3DPOOL_DEFAULT, &made);
        EXPECT_EQ(made != nullptr, r == D3D_OK);
        if (made) made->Release();
        return r;
      }
      case offline::Call::VertexBufferLock: {
        BYTE* data = nullptr;
        const HRESULT r = buffer->Lock(0, 0, &data, 0);
        EXPECT_EQ(data != nullptr, r == D3D_OK);
        if (r == D3D_OK) buffer->Unlock();
        return r;
      }
      case offline::Call::TextureLockRect: {
        D3DLOCKED_RECT locked;
        const HRESULT r = texture->LockRect(0, &locked, nullptr, 0);
        if (r == D3D_OK) texture->UnlockRect(0);
        return r;
      }
      case offline::Call::TextureGetSurfaceLevel: {
        IDirect3DSurface8* surface = nullptr;
        const HRESULT r = texture->GetSurfaceLevel(0, &surface);
        EXPECT_EQ(surface != nullptr, r == D3D_OK);
        if (surface) surface->Release();
        return r;
      }
      default:
        break;
    }
    return D3D_OK;
  };

  const FaultCase cases[] = {
      {offline::Call::CreateTexture, "CreateTexture"},       {offline::Call::CreateVertexBuffer, "CreateVertexBuffer"},
      {offline::Call::VertexBufferLock, "Lock"},             {offline::Call::TextureLockRect, "LockRect"},
      {offline::Call::TextureGetSurfaceLevel, "GetSurfaceLevel"},
  };
  for (const FaultCase& c : cases) {
    // Re-armed for each kind. The expectations show the counting: with arguments 2, 2, calls 2 and
    // 3 after arming fail with the given error, while calls 1 and 4 succeed.
    offline::ScriptFailure(c.call, 2, 2, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(attempt(c.call), D3D_OK) << c.what << " call 1";
    EXPECT_EQ(attempt(c.call), D3DERR_OUTOFVIDEOMEMORY) << c.what << " call 2";
    EXPECT_EQ(attempt(c.call), D3DERR_OUTOFVIDEOMEMORY) << c.what << " call 3";
    EXPECT_EQ(attempt(c.call), D3D_OK) << c.what << " call 4";
  }
  buffer->Release();
  texture->Release();
}

TEST_F(Resources, FailedUnlockLeavesTheLevelLocked) {
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
  // Fails the first unlock after arming. The error it returns is the one checked on the next
  // lines.
  offline::ScriptFailure(offline::Call::TextureUnlockRect, 1);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  EXPECT_EQ(texture->UnlockRect(0), D3DERR_NOTAVAILABLE);
  // The failed unlock left the level locked, so a new lock is refused. The following unlock
  // succeeds because the scripted failure is spent.
  EXPECT_LT(texture->LockRect(0, &locked, nullptr, 0), 0);
  EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
  texture->Release();
}

// A vertex buffer reads back what was written into it last frame; a range
// lock points into the same memory.
TEST_F(Resources, VertexBufferKeepsItsContents) {
  IDirect3DVertexBuffer8* buffer = nullptr;
  // 86016 bytes hold 3072 vertices of the 28-byte ColouredTexturedVertex (3072 × 28 = 86016).
  ASSERT_EQ(device->CreateVertexBuffer(86016, D3DUSAGE_WRITEONLY, kColouredTextured, D3DPOOL_DEFAULT, &buffer),
            D3D_OK);
  BYTE* whole = nullptr;
  ASSERT_EQ(buffer->Lock(0, 86016, &whole, D3DLOCK_DISCARD), D3D_OK);
  // Byte i holds i × 7 truncated to 8 bits. For example, 43008 × 7 = 301056, which is 0 modulo
  // 256, and 86015 × 7 = 602105, which is 249 modulo 256.
  for (int i = 0; i < 86016; ++i) whole[i] = static_cast<BYTE>(i * 7);
  ASSERT_EQ(buffer->Unlock(), D3D_OK);
  BYTE* half = nullptr;
  // Offset 43008 plus size 43008 ends exactly at 86016. The pointer returned addresses the byte at
  // the offset, not the buffer start.
  ASSERT_EQ(buffer->Lock(43008, 43008, &half, 0), D3D_OK);
  EXPECT_EQ(half[0], static_cast<BYTE>(43008 * 7));
  EXPECT_EQ(half[43007], static_cast<BYTE>(86015 * 7));
  ASSERT_EQ(buffer->Unlock(), D3D_OK);
  // The buffer was already unlocked, so a second unlock is refused.
  EXPECT_LT(buffer->Unlock(), 0) << "not locked";
  BYTE* beyond = nullptr;
  // A size of 43009 would end at 86017, one byte past the buffer.
  EXPECT_LT(buffer->Lock(43008, 43009, &beyond, 0), 0);
  buffer->Release();
}

// Drawing from a vertex buffer: a list of squares, drawn from the second
// half of the buffer.
TEST_F(Resources, DrawPrimitiveReadsTheStreamFromItsStartVertex) {
  IDirect3DVertexBuffer8* buffer = nullptr;
  // Room for two squares of six triangle-list vertices each: 12 × 20 bytes.
  ASSERT_EQ(device->CreateVertexBuffer(12 * sizeof(ColouredVertex), 0, kColoured, D3DPOOL_DEFAULT, &buffer), D3D_OK);
  BYTE* data = nullptr;
  // In Direct3D 8 a lock of offset 0 and size 0 covers the whole buffer.
  ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
  auto* v = reinterpret_cast<ColouredVertex*>(data);
  for (int half = 0; half < 2; ++half) {
    // The first square is red at x 0..10, and the second is green at x 20..30. Both span y 0..10.
    const float x = half * 20.0f;
    const D3DCOLOR c = half ? 0xFF00FF00 : 0xFFFF0000;
    const ColouredVertex square[6] = {{x, 0, 0, 1, c},      {x + 10, 0, 0, 1, c}, {x, 10, 0, 1, c},
                                      {x + 10, 0, 0, 1, c}, {x + 10, 10, 0, 1, c}, {x, 10, 0, 1, c}};
    std::memcpy(v + 6 * half, square, sizeof(square));
  }
  ASSERT_EQ(buffer->Unlock(), D3D_OK);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetVertexShader(kColoured);
  device->SetStreamSource(0, buffer, sizeof(ColouredVertex));
  // Start vertex 6 with 2 triangles reads vertices 6..11, which is the green square only.
  ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 6, 2), D3D_OK);
  // Three triangles from vertex 6 would need vertices 6..14, but the buffer holds 12.
  EXPECT_LT(device->DrawPrimitive(D3DPT_TRIANGLELIST, 6, 3), 0) << "beyond the buffer's end";
  const std::vector<std::uint32_t> frame = Frame();
  // Pixel (5,5) lies inside the red square, so keeping the clear colour proves the first half was
  // never read. Pixel (29,9) is the last pixel inside the green square.
  EXPECT_EQ(Pixel(frame, 5, 5), clearColour);
  EXPECT_EQ(Pixel(frame, 25, 5), 0xFF00FF00u);
  EXPECT_EQ(Pixel(frame, 29, 9), 0xFF00FF00u);
  buffer->Release();
}

// The device holds what is bound: a texture released by its owner while
// bound still draws, and goes when the device lets go of it.
TEST_F(Resources, BoundTextureOutlivesItsOwnersRelease) {
  // The texture starts with one reference from MakeTexture. SetTexture adds the device's, so
  // AddRef returns 3.
  IDirect3DTexture8* texture = MakeTexture<std::uint32_t>(1, 1, D3DFMT_A8R8G8B8, {0xFF123456});
  ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);
  EXPECT_EQ(texture->AddRef(), 3u);
  EXPECT_EQ(texture->Release(), 2u);
  EXPECT_EQ(texture->Release(), 1u) << "the device's reference is left";
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  DrawTexturedQuad(0, 0, 4, 4, 0, 0, 1, 1, 0xFFFFFFFF);
  EXPECT_EQ(Pixel(Frame(), 1, 1), 0xFF123456u);

  IDirect3DBaseTexture8* bound = nullptr;
  // GetTexture adds a reference (count 2), which is released right after the comparison.
  ASSERT_EQ(device->GetTexture(0, &bound), D3D_OK);
  EXPECT_EQ(bound, texture);
  EXPECT_EQ(bound->Release(), 1u);
  ASSERT_EQ(device->SetTexture(0, nullptr), D3D_OK);  // frees it
  ASSERT_EQ(device->GetTexture(0, &bound), D3D_OK);
  EXPECT_EQ(bound, nullptr);
}

TEST_F(Resources, SurfaceAndDeviceReferences) {
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture), D3D_OK);
  IDirect3DSurface8* surface = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
  // The count of 1 left is the surface's reference. Releasing the surface to 0 at the end drops
  // the last holder.
  EXPECT_EQ(texture->Release(), 1u) << "the surface holds its texture";
  D3DSURFACE_DESC desc;
  EXPECT_EQ(surface->GetDesc(&desc), D3D_OK);
  EXPECT_EQ(surface->Release(), 0u);

  IDirect3DVertexBuffer8* buffer = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(80, 0, kColoured, D3DPOOL_DEFAULT, &buffer), D3D_OK);
  IDirect3DDevice8* owner = nullptr;
  // GetDevice adds a reference to the device, which is released at once so the device count below
  // is exact.
  ASSERT_EQ(buffer->GetDevice(&owner), D3D_OK);
  EXPECT_EQ(owner, device);
  owner->Release();
  ASSERT_EQ(device->SetStreamSource(0, buffer, sizeof(ColouredVertex)), D3D_OK);
  EXPECT_EQ(buffer->Release(), 1u);
  EXPECT_EQ(device->Release(), 0u) << "releasing the device releases the bound buffer too";
  // The device is gone, so the pointer is cleared to keep TearDown from releasing it again.
  device = nullptr;
}

TEST_F(Resources, DrawFromUserMemoryUnsetsStreamZero) {
  IDirect3DVertexBuffer8* buffer = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(80, 0, kColoured, D3DPOOL_DEFAULT, &buffer), D3D_OK);
  device->SetStreamSource(0, buffer, sizeof(ColouredVertex));
  // DrawColouredQuad draws with DrawPrimitiveUP, which leaves stream 0 unset. The buffer's own
  // reference is then its last, and an indexed-free DrawPrimitive has no stream to read.
  DrawColouredQuad(0, 0, 4, 4, 0, 0xFFFFFFFF);
  EXPECT_EQ(buffer->Release(), 0u);
  EXPECT_LT(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), 0);
}

TEST_F(Resources, NewDeviceStartsInTheDocumentedStates) {
  const struct {
    D3DRENDERSTATETYPE state;
    DWORD value;
  } render[] = {
      {D3DRS_ZENABLE, D3DZB_TRUE},           {D3DRS_ZWRITEENABLE, TRUE},      {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
      {D3DRS_CULLMODE, D3DCULL_CCW},         {D3DRS_SHADEMODE, D3DSHADE_GOURAUD}, {D3DRS_LIGHTING, TRUE},
      {D3DRS_ALPHABLENDENABLE, FALSE},       {D3DRS_SRCBLEND, D3DBLEND_ONE},  {D3DRS_DESTBLEND, D3DBLEND_ZERO},
  };
  for (const auto& r : render) {
    // The value is seeded with one that none of the expected states has, so a Get that writes
    // nothing still fails the check.
    DWORD value = 0xDEAD;
    ASSERT_EQ(device->GetRenderState(r.state, &value), D3D_OK);
    EXPECT_EQ(value, r.value) << r.state;
  }
  const struct {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE type;
    DWORD value;
  } stages[] = {
      {0, D3DTSS_COLOROP, D3DTOP_MODULATE},    {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
      {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},    {0, D3DTSS_COLORARG2, D3DTA_CURRENT},
      {0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP},  {0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP},
      {0, D3DTSS_MAGFILTER, D3DTEXF_POINT},    {0, D3DTSS_MINFILTER, D3DTEXF_POINT},
      {1, D3DTSS_COLOROP, D3DTOP_DISABLE},     {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
  };
  for (const auto& s : stages) {
    DWORD value = 0xDEAD;
    ASSERT_EQ(device->GetTextureStageState(s.stage, s.type, &value), D3D_OK);
    EXPECT_EQ(value, s.value) << s.stage << " " << s.type;
  }
}

TEST_F(Resources, DeviceWithoutDepthBufferStartsWithoutDepthTest) {
  // Built without an automatic depth buffer. The depth format passed is then not used.
  D3DPRESENT_PARAMETERS p = FullScreenParameters(D3DFMT_X8R8G8B8, 0, D3DFMT_UNKNOWN);
  p.EnableAutoDepthStencil = FALSE;
  IDirect3DDevice8* plain = nullptr;
  ASSERT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &plain),
            D3D_OK);
  DWORD z = 0xDEAD;
  ASSERT_EQ(plain->GetRenderState(D3DRS_ZENABLE, &z), D3D_OK);
  EXPECT_EQ(z, static_cast<DWORD>(D3DZB_FALSE));
  EXPECT_LT(plain->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), 0) << "no depth buffer to clear";
  plain->Release();
}

// What the device cannot draw it refuses rather than drawing it wrong.
TEST_F(Resources, DrawsThatCannotBeDoneAreRefused) {
  // The fixture left the device inside a scene. Ending it here makes the next draw fall outside
  // any scene, and the second EndScene has no scene to end.
  EXPECT_EQ(device->EndScene(), D3D_OK);
  const ColouredVertex quad[4] = {{0, 0, 0, 1, ~0u}, {4, 0, 0, 1, ~0u}, {0, 4, 0, 1, ~0u}, {4, 4, 0, 1, ~0u}};
  device->SetVertexShader(kColoured);
  EXPECT_LT(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColouredVertex)), 0) << "outside a scene";
  EXPECT_LT(device->EndScene(), 0);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  // Scenes do not nest, and Present is refused until the scene ends.
  EXPECT_LT(device->BeginScene(), 0);
  EXPECT_LT(device->Present(nullptr, nullptr, nullptr, nullptr), 0) << "inside a scene";

  // A triangle fan is refused, while the same vertices as a strip are accepted further down.
  EXPECT_LT(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ColouredVertex)), 0);
  device->SetVertexShader(0x002);  // untransformed positions
  EXPECT_LT(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColouredVertex)), 0);
  device->SetVertexShader(kColoured);
  // Enabling stage 1 makes an otherwise valid draw refused. Disabling it again restores the draw
  // that succeeds below.
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
  EXPECT_LT(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColouredVertex)), 0);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColouredVertex)), D3D_OK);

  IDirect3DTexture8* compressed = nullptr;
  // The compressed texture can be created (the descriptions test covers DXT1), but drawing with it
  // bound is refused with a specific error.
  ASSERT_EQ(device->CreateTexture(16, 16, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &compressed), D3D_OK);
  device->SetTexture(0, compressed);
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColouredVertex)),
            D3DERR_WRONGTEXTUREFORMAT);
  device->SetTexture(0, nullptr);
  compressed->Release();
}

// Present hands the frame to the sink, counts it, calls the callback and
// advances the offline clock by one frame.
TEST_F(Resources, PresentDeliversToTheFrameSink) {
  std::vector<std::uint32_t> seen;
  std::uint64_t seenNumber = 0;
  // The callback keeps its own copy of the whole 640×480 frame and the frame's number, for
  // comparison after Present returns.
  offline::SetFrameCallback([&](const std::uint32_t* pixels, std::uint64_t number) {
    seen.assign(pixels, pixels + kWidth * kHeight);
    seenNumber = number;
  });
  // No frame has been presented yet, so the sink holds no pixels.
  EXPECT_EQ(offline::LastPresentedFrame().pixels, nullptr);
  // The clock count is read first so the check below is relative, whatever count the clock starts
  // from.
  const int clockFrames = offline::FramesPresented();
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  DrawColouredQuad(10, 10, 20, 20, 0, 0xFF00FF00);
  ASSERT_EQ(device->EndScene(), D3D_OK);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

  const offline::PresentedFrame frame = offline::LastPresentedFrame();
  ASSERT_NE(frame.pixels, nullptr);
  EXPECT_EQ(frame.number, 1u);
  // Pixel (15,15) lies inside the green quad at 10..20, and (5,5) lies outside it.
  EXPECT_EQ(frame.pixels[15 * kWidth + 15], 0xFF00FF00u);
  EXPECT_EQ(frame.pixels[5 * kWidth + 5], clearColour);
  EXPECT_EQ(seenNumber, 1u);
  EXPECT_EQ(seen[15 * kWidth + 15], 0xFF00FF00u);
  EXPECT_EQ(offline::FramesPresented(), clockFrames + 1);

  // The next frame leaves the last one alone until it is presented.
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
  // Clearing the back buffer to blue does not reach the sink's last frame. Only the next Present
  // replaces it.
  EXPECT_EQ(offline::LastPresentedFrame().pixels[15 * kWidth + 15], 0xFF00FF00u);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(offline::LastPresentedFrame().number, 2u);
  EXPECT_EQ(offline::LastPresentedFrame().pixels[15 * kWidth + 15], 0xFF0000FFu);
  offline::SetFrameCallback(nullptr);
}

TEST_F(Resources, UnwantedFramesGoUndrawnWhileTheirTextureChangesStay) {
  // The predicate returns false only for frame + 1, the frame that runs between the two present()
  // calls below, so only that frame is left undrawn.
  const std::uint64_t frame = offline::LastPresentedFrame().number;  // the one this device is in
  std::vector<std::uint64_t> asked;
  offline::DrawOnlyFrames([&](std::uint64_t number) {
    asked.push_back(number);
    return number != frame + 1;
  });
  // An all-zero R5G6B5 texture, which draws black. Texel is deduced as std::uint16_t.
  std::vector<std::uint16_t> texels(16 * 16, 0);
  IDirect3DTexture8* texture = MakeTexture(16, 16, D3DFMT_R5G6B5, texels);
  device->SetTexture(0, texture);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  // Ends the scene, presents, and begins the next scene, so the draws after each call are still
  // inside a scene.
  const auto present = [&] {
    ASSERT_EQ(device->EndScene(), D3D_OK);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
  };
  present();

  // Unwanted: the clear and the draw are answered but leave no trace; the
  // texel written meanwhile is there for the next frame.
  const std::vector<std::uint32_t> before = Frame();
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0), D3D_OK);
  DrawTexturedQuad(0, 0, 16, 16, 0, 0, 1, 1, 0xFFFFFFFF);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  // Writes 0xFFFF (white) at row 2, texel 3. The row is found through the pitch, so padded rows
  // are handled too.
  reinterpret_cast<std::uint16_t*>(static_cast<BYTE*>(locked.pBits) + 2 * locked.Pitch)[3] = 0xFFFF;
  ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
  // The unwanted frame's clear and draw report success but leave the back buffer exactly as it
  // was.
  EXPECT_TRUE(Frame() == before);
  present();

  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clearColour, 1.0f, 0), D3D_OK);
  DrawTexturedQuad(0, 0, 16, 16, 0, 0, 1, 1, 0xFFFFFFFF);
  const std::vector<std::uint32_t> drawn = Frame();
  // The 16×16 quad maps texels to pixels one to one. Pixel (3,2) shows the texel written during
  // the unwanted frame, and its neighbour (4,2) is still black.
  EXPECT_EQ(Pixel(drawn, 3, 2), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(drawn, 4, 2), 0xFF000000u);
  // The predicate was asked once for each of the two frames started here.
  EXPECT_EQ(asked, (std::vector<std::uint64_t>{frame + 1, frame + 2}));
  offline::DrawOnlyFrames(nullptr);
  texture->Release();
}

TEST_F(Resources, ClearHonoursRectangles) {
  // The second rectangle reaches past the 640×480 target, so only x 630..639 and y 470..479 are
  // cleared. Right and bottom edges are exclusive, which is why (20,20) keeps the clear colour.
  const D3DRECT rects[2] = {{10, 10, 20, 20}, {630, 470, 700, 500}};
  ASSERT_EQ(device->Clear(2, rects, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
  const std::vector<std::uint32_t> frame = Frame();
  EXPECT_EQ(Pixel(frame, 10, 10), 0xFF00FF00u);
  EXPECT_EQ(Pixel(frame, 19, 19), 0xFF00FF00u);
  EXPECT_EQ(Pixel(frame, 20, 20), clearColour);
  EXPECT_EQ(Pixel(frame, 639, 479), 0xFF00FF00u);
  EXPECT_EQ(Pixel(frame, 629, 479), clearColour);
}

}  // namespace
