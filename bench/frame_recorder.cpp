/*
 * Records one frame of device calls as data while passing each call on to the wrapped device, then
 * replays that data on another device. The recorder's constructor snapshots every render and stage
 * state the device answers for, plus its stage 0 texture and vertex shader, so a replay starts
 * from the same state. Each bound texture is copied once, at its first binding, and named by index
 * afterwards. Each draw copies its vertices, whether they came from a buffer or from memory, so a
 * replay issues only DrawPrimitiveUP. FrameReplay rebuilds the textures and starting states once,
 * and Draw may then run the recorded calls again and again.
 */
#include "frame_recorder.h"

#include <algorithm>
#include <cstring>

namespace {

// Bounds of the state numbers a device may answer for: Direct3D 8 numbers
// its render states below 256, has 8 texture stages and numbers their
// states below 32.
constexpr DWORD kRenderStateNumbers = 256;
constexpr DWORD kStages = 8;
constexpr DWORD kStageStateNumbers = 32;

// One vertex of a pre-transformed layout: x, y, z, rhw, then the optional
// colour and texture coordinates.
UINT VertexBytes(DWORD fvf) {
  // Only the diffuse and first texture coordinate bits are counted; for example, XYZRHW with
  // DIFFUSE and TEX1 gives 16 + 4 + 8 = 28 bytes.
  return 16 + ((fvf & D3DFVF_DIFFUSE) ? 4 : 0) + ((fvf & D3DFVF_TEX1) ? 8 : 0);
}

UINT VertexCount(D3DPRIMITIVETYPE type, UINT primitives) {
  // Every type other than a triangle list is counted as a strip or fan: 10 primitives need 30
  // vertices in a list and 12 otherwise.
  return type == D3DPT_TRIANGLELIST ? 3 * primitives : primitives + 2;
}

RecordedTexture Snapshot(IDirect3DTexture8* texture) {
  RecordedTexture copy{};
  texture->GetLevelDesc(0, &copy.desc);
  D3DLOCKED_RECT locked{};
  // A texture that cannot be locked keeps its description but no texels, so its pitch stays 0 and
  // a replay copies nothing into it.
  if (texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return copy;
  copy.pitch = locked.Pitch;
  const auto* bits = static_cast<const std::uint8_t*>(locked.pBits);
  // Whole rows are copied, padding included: pitch × height bytes, for example 1,024 × 256 =
  // 262,144 for 256 unpadded 4-byte texels per row.
  copy.bytes.assign(bits, bits + static_cast<std::size_t>(locked.Pitch) * copy.desc.Height);
  texture->UnlockRect(0);
  return copy;
}

}  // namespace

FrameRecorder::FrameRecorder(IDirect3DDevice8* device) : device_(device) {
  DWORD value = 0;
  for (DWORD state = 0; state < kRenderStateNumbers; ++state) {
    const auto type = static_cast<D3DRENDERSTATETYPE>(state);
    // Only numbers the device accepts are kept; any it rejects are left out of the starting
    // states.
    if (device_->GetRenderState(type, &value) == D3D_OK) recording_.startRenderStates.push_back({type, value});
  }
  for (DWORD stage = 0; stage < kStages; ++stage) {
    for (DWORD state = 0; state < kStageStateNumbers; ++state) {
      const auto type = static_cast<D3DTEXTURESTAGESTATETYPE>(state);
      if (device_->GetTextureStageState(stage, type, &value) == D3D_OK)
        recording_.startStageStates.push_back({stage, type, value});
    }
  }
  // The texture and the vertex shader the frame starts with lead its calls.
  IDirect3DBaseTexture8* texture = nullptr;
  // GetTexture adds a reference, which is released once the texture has been recorded.
  device_->GetTexture(0, &texture);
  RecordTexture(0, texture);
  if (texture) texture->Release();
  device_->GetVertexShader(&value);
  // This call and the texture call above lead the list, so every replayed Draw restores the
  // frame's first stage 0 texture and shader before its Clear.
  recording_.calls.push_back(recorded::VertexShader{value});
}

bool FrameRecorder::TexturesUnchanged() const {
  for (std::size_t i = 0; i < textureObjects_.size(); ++i) {
    // Index i of textureObjects_ matches recording_.textures[i] because both are pushed together;
    // only the texel bytes are compared.
    if (Snapshot(textureObjects_[i]).bytes != recording_.textures[i].bytes) return false;
  }
  return true;
}

void FrameRecorder::RecordTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
  int index = -1;
  if (texture) {
    // Every texture there is is a one-level IDirect3DTexture8.
    auto* level = static_cast<IDirect3DTexture8*>(texture);
    const auto known = std::find(textureObjects_.begin(), textureObjects_.end(), level);
    // When the texture is found, the distance is its index; when it is not found, the distance
    // equals the current size, which is the index the push below gives it.
    index = static_cast<int>(known - textureObjects_.begin());
    if (known == textureObjects_.end()) {
      textureObjects_.push_back(level);
      recording_.textures.push_back(Snapshot(level));
    }
  }
  recording_.calls.push_back(recorded::Texture{stage, index});
}

// Called for draws the device took, which read no byte beyond the last
// vertex's own.
void FrameRecorder::RecordDraw(D3DPRIMITIVETYPE type, UINT primitives, const std::uint8_t* vertices, UINT stride) {
  DWORD fvf = 0;
  device_->GetVertexShader(&fvf);
  // Only the bytes the draw reads are copied: every vertex but the last takes a full stride, and
  // the last takes only its own fields. For example, a two-triangle strip of 28-byte vertices with
  // stride 32 copies 3 × 32 + 28 = 124 bytes.
  const std::size_t bytes = static_cast<std::size_t>(VertexCount(type, primitives) - 1) * stride + VertexBytes(fvf);
  recording_.calls.push_back(recorded::Draw{type, primitives, stride, {vertices, vertices + bytes}});
}

HRESULT FrameRecorder::GetDeviceCaps(D3DCAPS8* caps) { return device_->GetDeviceCaps(caps); }

HRESULT FrameRecorder::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                               const RGNDATA* dirtyRegion) {
  // It is recorded before being passed on, so the Present is in the recording whatever the device
  // returns.
  recording_.calls.push_back(recorded::Present{});
  return device_->Present(sourceRect, destRect, destWindowOverride, dirtyRegion);
}

// Created resources are not recorded; a texture enters the recording only when it is bound.
HRESULT FrameRecorder::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                     D3DPOOL pool, IDirect3DTexture8** texture) {
  return device_->CreateTexture(width, height, levels, usage, format, pool, texture);
}

HRESULT FrameRecorder::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                          IDirect3DVertexBuffer8** vertexBuffer) {
  return device_->CreateVertexBuffer(length, usage, fvf, pool, vertexBuffer);
}

HRESULT FrameRecorder::BeginScene() {
  recording_.calls.push_back(recorded::BeginScene{});
  return device_->BeginScene();
}

HRESULT FrameRecorder::EndScene() {
  recording_.calls.push_back(recorded::EndScene{});
  return device_->EndScene();
}

HRESULT FrameRecorder::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                             DWORD stencil) {
  // Unlike state changes, a Clear is recorded only when the device accepted it.
  const HRESULT result = device_->Clear(count, rects, flags, color, z, stencil);
  if (result == D3D_OK) recording_.calls.push_back(recorded::Clear{{rects, rects + count}, flags, color, z, stencil});
  return result;
}

HRESULT FrameRecorder::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  recording_.calls.push_back(recorded::RenderState{state, value});
  return device_->SetRenderState(state, value);
}

HRESULT FrameRecorder::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  return device_->GetRenderState(state, value);
}

HRESULT FrameRecorder::GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) {
  return device_->GetTexture(stage, texture);
}

HRESULT FrameRecorder::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
  // The texture is recorded before the device sees it, with its texels as they are at this
  // binding.
  RecordTexture(stage, texture);
  return device_->SetTexture(stage, texture);
}

HRESULT FrameRecorder::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
  return device_->GetTextureStageState(stage, type, value);
}

HRESULT FrameRecorder::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  recording_.calls.push_back(recorded::StageState{stage, type, value});
  return device_->SetTextureStageState(stage, type, value);
}

HRESULT FrameRecorder::DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount) {
  const HRESULT result = device_->DrawPrimitive(primitiveType, startVertex, primitiveCount);
  BYTE* data = nullptr;
  // The read-only lock starts at the first drawn vertex and is taken after the device drew, so the
  // copy holds the vertices this draw used.
  if (result == D3D_OK && stream_->Lock(startVertex * streamStride_, 0, &data, D3DLOCK_READONLY) == D3D_OK) {
    RecordDraw(primitiveType, primitiveCount, data, streamStride_);
    stream_->Unlock();
  }
  return result;
}

HRESULT FrameRecorder::DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount,
                                       const void* vertexStreamZeroData, UINT vertexStreamZeroStride) {
  const HRESULT result =
      device_->DrawPrimitiveUP(primitiveType, primitiveCount, vertexStreamZeroData, vertexStreamZeroStride);
  if (result == D3D_OK) {
    RecordDraw(primitiveType, primitiveCount, static_cast<const std::uint8_t*>(vertexStreamZeroData),
               vertexStreamZeroStride);
  }
  // As on the device, a draw from memory leaves stream 0 unset.
  stream_ = nullptr;
  return result;
}

HRESULT FrameRecorder::SetVertexShader(DWORD handle) {
  recording_.calls.push_back(recorded::VertexShader{handle});
  return device_->SetVertexShader(handle);
}

HRESULT FrameRecorder::GetVertexShader(DWORD* handle) { return device_->GetVertexShader(handle); }

HRESULT FrameRecorder::SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* streamData, UINT stride) {
  // This is kept so that DrawPrimitive can read the vertices back; only the last stream set is
  // tracked, whatever its number.
  stream_ = streamData;
  streamStride_ = stride;
  return device_->SetStreamSource(streamNumber, streamData, stride);
}

FrameReplay::FrameReplay(const FrameRecording& recording, IDirect3DDevice8* device)
    : recording_(recording), device_(device) {
  for (const RecordedTexture& recorded : recording_.textures) {
    IDirect3DTexture8* texture = nullptr;
    // Each texture is made with one level in the managed pool, whatever pool and level count the
    // original had.
    device_->CreateTexture(recorded.desc.Width, recorded.desc.Height, 1, 0, recorded.desc.Format, D3DPOOL_MANAGED,
                           &texture);
    D3DLOCKED_RECT locked{};
    if (texture && texture->LockRect(0, &locked, nullptr, 0) == D3D_OK) {
      // Each row copies the shorter of the two pitches, so different row padding on the two
      // devices neither overruns a row nor shifts the rows.
      const std::size_t rowBytes = static_cast<std::size_t>(std::min(locked.Pitch, recorded.pitch));
      for (UINT y = 0; y < recorded.desc.Height; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + static_cast<std::size_t>(y) * locked.Pitch,
                    recorded.bytes.data() + static_cast<std::size_t>(y) * recorded.pitch, rowBytes);
      }
      texture->UnlockRect(0);
    }
    textures_.push_back(texture);
  }
  // The states are set once here, not in Draw, so each later Draw starts from the states the
  // previous one left, apart from the leading texture and shader calls.
  for (const recorded::RenderState& s : recording_.startRenderStates) device_->SetRenderState(s.state, s.value);
  for (const recorded::StageState& s : recording_.startStageStates)
    device_->SetTextureStageState(s.stage, s.type, s.value);
}

FrameReplay::~FrameReplay() {
  // Stage 0 is unbound first, so the device holds none of these textures there when they are
  // released.
  device_->SetTexture(0, nullptr);
  for (IDirect3DTexture8* texture : textures_) {
    if (texture) texture->Release();
  }
}

void FrameReplay::Draw() {
  struct Caller {
    IDirect3DDevice8* device;
    const std::vector<IDirect3DTexture8*>& textures;

    void operator()(const recorded::Clear& c) const {
      device->Clear(static_cast<DWORD>(c.rects.size()), c.rects.data(), c.flags, c.colour, c.z, c.stencil);
    }
    void operator()(recorded::BeginScene) const { device->BeginScene(); }
    void operator()(recorded::EndScene) const { device->EndScene(); }
    void operator()(recorded::Present) const { device->Present(nullptr, nullptr, nullptr, nullptr); }
    void operator()(const recorded::RenderState& s) const { device->SetRenderState(s.state, s.value); }
    void operator()(const recorded::StageState& s) const { device->SetTextureStageState(s.stage, s.type, s.value); }
    void operator()(const recorded::Texture& t) const {
      device->SetTexture(t.stage, t.index < 0 ? nullptr : textures[static_cast<std::size_t>(t.index)]);
    }
    void operator()(const recorded::VertexShader& v) const { device->SetVertexShader(v.handle); }
    void operator()(const recorded::Draw& d) const {
      // Every batch is drawn from memory, including those the frame first drew from a vertex
      // buffer.
      device->DrawPrimitiveUP(d.type, d.primitives, d.vertices.data(), d.stride);
    }
  };
  const Caller caller{device_, textures_};
  // std::visit picks the operator() that matches each call's alternative, and the calls run in
  // recorded order.
  for (const recorded::Call& call : recording_.calls) std::visit(caller, call);
}
