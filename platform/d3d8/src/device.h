// IDirect3DDevice8 on the software rasteriser.
//
// State setters only store values and mark the draw state stale; the next
// draw derives it once (device_states.h). Draws turn their vertices into
// RasterVertex records and hand them to the renderer, which may run them
// later on worker threads; Present, ReadBackBuffer and any change to a
// texture that a pending draw samples wait for them first.
#pragma once

#include <memory>
#include <vector>

#include <d3d8.h>

#include "device_states.h"
#include "presenter.h"
#include "raster/renderer.h"

namespace platform::d3d8 {

class Texture;
class VertexBuffer;

class Device final : public IDirect3DDevice8 {
 public:
  // Takes a reference to `direct3d` for the device's lifetime.
  Device(IDirect3D8* direct3d, const D3DPRESENT_PARAMETERS& parameters, std::unique_ptr<Presenter> presenter);

  ULONG AddRef() override;
  ULONG Release() override;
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

  // For the resources this device made.
  void Register(Texture* texture);
  void Unregister(Texture* texture);
  void Register(VertexBuffer* buffer);
  void Unregister(VertexBuffer* buffer);
  // A texture's texels are about to change or go: pending draws finish
  // first, and the next draw derives its state anew.
  void FinishDrawsReading();

  // The back buffer with every pending draw finished.
  std::vector<std::uint32_t> ReadBackBuffer();

 private:
  ~Device() override;
  HRESULT Draw(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount, const std::uint8_t* data, UINT stride,
               UINT available);

  ULONG references_ = 1;
  IDirect3D8* direct3d_;
  std::unique_ptr<Presenter> presenter_;
  Renderer renderer_;
  bool stencil_;
  DeviceStates states_;
  bool drawStateStale_ = true;
  HRESULT drawStateResult_ = D3D_OK;
  DrawState drawState_;
  Texture* textures_[kStageCount] = {};
  VertexBuffer* stream_ = nullptr;
  UINT streamStride_ = 0;
  DWORD vertexShader_ = 0;
  bool inScene_ = false;
  std::vector<RasterVertex> vertices_;
  std::vector<Texture*> liveTextures_;
  std::vector<VertexBuffer*> liveBuffers_;
};

}  // namespace platform::d3d8
