// One frame's calls to a device, recorded as data and replayed on another
// device: what the benchmarks time the device on, without the effects'
// own work.
//
// A FrameRecorder stands in for a device for one frame (Clear to
// Present) and passes every call on to it. It notes the device's states
// as the frame begins, the texels of each texture the frame binds (at its
// first binding) and every state change and draw, a draw's vertices
// copied as it is made; vertex buffers are not kept, so a replay draws
// every batch from memory. A FrameReplay makes the textures on its device
// and sets the starting states once; Draw then makes the frame's calls.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include <d3d8.h>

struct RecordedTexture {
  D3DSURFACE_DESC desc;
  INT pitch;
  std::vector<std::uint8_t> bytes;  // pitch x height, as LockRect shows them
};

namespace recorded {
struct Clear {
  std::vector<D3DRECT> rects;  // none: the whole target
  DWORD flags;
  D3DCOLOR colour;
  float z;
  DWORD stencil;
};
struct BeginScene {};
struct EndScene {};
struct Present {};
struct RenderState {
  D3DRENDERSTATETYPE state;
  DWORD value;
};
struct StageState {
  DWORD stage;
  D3DTEXTURESTAGESTATETYPE type;
  DWORD value;
};
struct Texture {
  DWORD stage;
  int index;  // into FrameRecording::textures, -1 for none
};
struct VertexShader {
  DWORD handle;
};
struct Draw {
  D3DPRIMITIVETYPE type;
  UINT primitives;
  UINT stride;
  std::vector<std::uint8_t> vertices;
};
using Call = std::variant<Clear, BeginScene, EndScene, Present, RenderState, StageState, Texture, VertexShader, Draw>;
}  // namespace recorded

struct FrameRecording {
  std::vector<recorded::RenderState> startRenderStates;
  std::vector<recorded::StageState> startStageStates;
  std::vector<RecordedTexture> textures;
  std::vector<recorded::Call> calls;
};

class FrameRecorder final : public IDirect3DDevice8 {
 public:
  // Notes `device`'s states, its stage 0 texture and vertex shader.
  explicit FrameRecorder(IDirect3DDevice8* device);

  const FrameRecording& Recording() const { return recording_; }
  // False when a texture the frame bound has changed since its binding
  // was recorded: a replay would then draw with the wrong texels.
  bool TexturesUnchanged() const;

  // Not reference counted: the recorder lives for one frame, on the stack.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
  HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                  const RGNDATA* dirtyRegion) override;
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture8** texture) override;
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer8** vertexBuffer) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) override;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount, const void* vertexStreamZeroData,
                          UINT vertexStreamZeroStride) override;
  HRESULT SetVertexShader(DWORD handle) override;
  HRESULT GetVertexShader(DWORD* handle) override;
  HRESULT SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* streamData, UINT stride) override;

 private:
  void RecordTexture(DWORD stage, IDirect3DBaseTexture8* texture);
  void RecordDraw(D3DPRIMITIVETYPE type, UINT primitives, const std::uint8_t* vertices, UINT stride);

  IDirect3DDevice8* device_;
  FrameRecording recording_;
  std::vector<IDirect3DTexture8*> textureObjects_;  // by index into recording_.textures
  IDirect3DVertexBuffer8* stream_ = nullptr;
  UINT streamStride_ = 0;
};

class FrameReplay {
 public:
  // Makes the recording's textures on `device` and gives it the frame's
  // starting states. The recording must outlive the replay.
  FrameReplay(const FrameRecording& recording, IDirect3DDevice8* device);
  ~FrameReplay();
  FrameReplay(const FrameReplay&) = delete;
  FrameReplay& operator=(const FrameReplay&) = delete;

  // The frame's calls, from its Clear to its Present.
  void Draw();

 private:
  const FrameRecording& recording_;
  IDirect3DDevice8* device_;
  std::vector<IDirect3DTexture8*> textures_;
};
