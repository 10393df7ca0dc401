/*
 * Device implements IDirect3DDevice8 on the software renderer: it validates each call, keeps the
 * render and stage states and the bound texture and stream, and passes clears and draws to
 * renderer_. Every Set call that changes drawing marks drawStateStale_, and the next Draw derives
 * drawState_ once from the states and stage 0's texture and keeps its result code. Present waits
 * for pending drawing, hands the colour buffer to the presenter, and asks it whether the next
 * frame should be drawn at all. Textures and buffers are tracked in live lists so that the
 * destructor can cut the ones the program still holds loose from the device.
 */
#include "device.h"

#include <algorithm>

#include "adapter.h"
#include "frame_events.h"
#include "offline_script.h"
#include "scripted_failure.h"
#include "texel_formats.h"
#include "texture.h"
#include "vertex_buffer.h"
#include "vertex_fetch.h"

namespace platform::d3d8 {

namespace {

// Moves the last item into the found slot and pops, so removal is cheap but list order is not
// kept; an item not in the list is ignored.
template <typename T>
void Unlist(std::vector<T*>& list, T* item) {
  const auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) {
    *it = list.back();
    list.pop_back();
  }
}

// AddRef comes before Release, so binding the object already in the slot never drops its count to
// zero in between and frees it.
template <typename T>
void Rebind(T*& slot, T* object) {
  if (object) object->AddRef();
  if (slot) slot->Release();
  slot = object;
}

// n & (n - 1) clears the lowest set bit: 64 & 63 is 0 while 48 & 47 is 32. Zero would also give 0,
// so it is excluded first.
bool IsPowerOfTwo(UINT n) { return n != 0 && (n & (n - 1)) == 0; }

}  // namespace

Device::Device(IDirect3D8* direct3d, const D3DPRESENT_PARAMETERS& p, std::unique_ptr<Presenter> presenter)
    : direct3d_(direct3d),
      presenter_(std::move(presenter)),
      renderer_(static_cast<int>(p.BackBufferWidth), static_cast<int>(p.BackBufferHeight),
                p.EnableAutoDepthStencil != FALSE, CurrentRasterSettings()),
      stencil_(p.EnableAutoDepthStencil != FALSE && p.AutoDepthStencilFormat == D3DFMT_D24S8),
      states_(DefaultStates(p.EnableAutoDepthStencil != FALSE)) {
  direct3d_->AddRef();
  // Asks the presenter before the first frame whether that frame is wanted, so an unwanted frame
  // is never rasterised.
  renderer_.SetDrawing(presenter_->WantsNextFrame());
}

Device::~Device() {
  // Pending draws may still read bound textures, so they finish before the bindings are released.
  renderer_.Finish();
  // Drops the references Rebind took for the bound texture slots and stream.
  for (Texture*& texture : textures_) Rebind<Texture>(texture, nullptr);
  Rebind<VertexBuffer>(stream_, nullptr);
  // Resources the program still holds outlive the device; they stop
  // reaching back to it.
  for (Texture* texture : liveTextures_) texture->DetachFromDevice();
  for (VertexBuffer* buffer : liveBuffers_) buffer->DetachFromDevice();
  direct3d_->Release();
}

ULONG Device::AddRef() { return ++references_; }

ULONG Device::Release() {
  const ULONG left = --references_;
  // The object is deleted at zero, so the count is returned from the local copy and not from the
  // member.
  if (left == 0) delete this;
  return left;
}

HRESULT Device::GetDeviceCaps(D3DCAPS8* caps) {
  if (!caps) return D3DERR_INVALIDCALL;
  *caps = AdapterCaps();
  return D3D_OK;
}

HRESULT Device::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                        const RGNDATA* dirtyRegion) {
  // Source and destination rectangles, window overrides and dirty regions are refused, and so is
  // presenting between BeginScene and EndScene.
  if (sourceRect || destRect || destWindowOverride || dirtyRegion || inScene_) return D3DERR_INVALIDCALL;
  // Finishes every pending draw first so the presenter sees the whole frame.
  renderer_.Finish();
  presenter_->Show(renderer_.ColourBuffer());
  internal::NotifyFramePresented();
  renderer_.SetDrawing(presenter_->WantsNextFrame());
  return D3D_OK;
}

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DTexture8** texture) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  // Checked before the arguments are checked, so a scripted failure answers even a call whose
  // arguments would be refused; *texture is already null on every failure path.
  if (const HRESULT failure = ScriptedFailure(offline::Call::CreateTexture); failure != D3D_OK) return failure;
  const D3DCAPS8 caps = AdapterCaps();
  const TexelFormatInfo info = FormatInfo(format);
  // Sizes are powers of two, so wrapped addressing is a mask.
  if (!info.creatable || levels != 1 || usage != 0 || !IsPowerOfTwo(width) || !IsPowerOfTwo(height) ||
      width > caps.MaxTextureWidth || height > caps.MaxTextureHeight) {
    return D3DERR_INVALIDCALL;
  }
  if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED && pool != D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
  const OfflineScript* script = internal::ScriptedFaults();
  *texture = new Texture(this, width, height, format, pool, script ? script->pitchPadding : 0);
  return D3D_OK;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD, D3DPOOL pool,
                                   IDirect3DVertexBuffer8** vertexBuffer) {
  if (!vertexBuffer) return D3DERR_INVALIDCALL;
  *vertexBuffer = nullptr;
  if (const HRESULT failure = ScriptedFailure(offline::Call::CreateVertexBuffer); failure != D3D_OK) return failure;
  // The FVF argument is ignored: the vertex layout comes from SetVertexShader and is checked at
  // draw time.
  if (length == 0 || (usage & ~D3DUSAGE_WRITEONLY) != 0) return D3DERR_INVALIDCALL;
  if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED && pool != D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
  *vertexBuffer = new VertexBuffer(this, length);
  return D3D_OK;
}

HRESULT Device::BeginScene() {
  if (inScene_) return D3DERR_INVALIDCALL;
  inScene_ = true;
  return D3D_OK;
}

HRESULT Device::EndScene() {
  if (!inScene_) return D3DERR_INVALIDCALL;
  inScene_ = false;
  return D3D_OK;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD) {
  const DWORD known = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
  if ((flags & ~known) != 0 || flags == 0 || (count > 0 && !rects)) return D3DERR_INVALIDCALL;
  if ((flags & D3DCLEAR_ZBUFFER) && !renderer_.HasDepthBuffer()) return D3DERR_INVALIDCALL;
  if ((flags & D3DCLEAR_STENCIL) && !stencil_) return D3DERR_INVALIDCALL;
  // Written as a negated range test so that a NaN depth, which fails every comparison, is refused
  // too.
  if (!(z >= 0.0f && z <= 1.0f)) return D3DERR_INVALIDCALL;
  std::vector<ClearRect> clipped;
  for (DWORD i = 0; i < count; ++i) {
    // Clipping to the target: on 640x480, (-10,-10,100,50) becomes (0,0,100,50), and
    // (700,0,800,10) becomes x1 700 > x2 640 and is dropped.
    const ClearRect r{std::max<LONG>(rects[i].x1, 0), std::max<LONG>(rects[i].y1, 0),
                      std::min<LONG>(rects[i].x2, renderer_.Width()), std::min<LONG>(rects[i].y2, renderer_.Height())};
    if (r.x1 < r.x2 && r.y1 < r.y2) clipped.push_back(r);
  }
  // Rectangles that all miss the target clear nothing.
  if (count > 0 && clipped.empty()) return D3D_OK;
  renderer_.Clear(clipped, (flags & D3DCLEAR_TARGET) != 0, (flags & D3DCLEAR_ZBUFFER) != 0, color, z);
  return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  if (state >= kRenderStateCount) return D3DERR_INVALIDCALL;
  states_.render[state] = value;
  drawStateStale_ = true;
  return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  if (state >= kRenderStateCount || !value) return D3DERR_INVALIDCALL;
  *value = states_.render[state];
  return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) {
  if (stage >= kStageCount || !texture) return D3DERR_INVALIDCALL;
  *texture = textures_[stage];
  if (*texture) (*texture)->AddRef();
  return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
  if (stage >= kStageCount) return D3DERR_INVALIDCALL;
  // Every texture object there is comes from Device::CreateTexture.
  Rebind(textures_[stage], static_cast<Texture*>(texture));
  drawStateStale_ = true;
  return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
  if (stage >= kStageCount || type >= kStageStateCount || !value) return D3DERR_INVALIDCALL;
  *value = states_.stage[stage][type];
  return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  if (stage >= kStageCount || type >= kStageStateCount) return D3DERR_INVALIDCALL;
  states_.stage[stage][type] = value;
  drawStateStale_ = true;
  return D3D_OK;
}

HRESULT Device::SetVertexShader(DWORD handle) {
  // Any handle is stored; Draw refuses one that LayoutOf does not know.
  vertexShader_ = handle;
  return D3D_OK;
}

HRESULT Device::GetVertexShader(DWORD* handle) {
  if (!handle) return D3DERR_INVALIDCALL;
  *handle = vertexShader_;
  return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* streamData, UINT stride) {
  if (streamNumber != 0) return D3DERR_INVALIDCALL;
  Rebind(stream_, static_cast<VertexBuffer*>(streamData));
  streamStride_ = stride;
  return D3D_OK;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount) {
  if (!stream_) return D3DERR_INVALIDCALL;
  // Computed in 64 bits so startVertex * stride cannot wrap: startVertex 10 at stride 28 is offset
  // 280, which must not exceed the buffer's length, and the bytes after it are what the draw may
  // read.
  const std::uint64_t offset = static_cast<std::uint64_t>(startVertex) * streamStride_;
  if (offset > stream_->Length()) return D3DERR_INVALIDCALL;
  return Draw(primitiveType, primitiveCount, stream_->Data() + offset, streamStride_,
              static_cast<UINT>(stream_->Length() - offset));
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount, const void* data,
                                UINT stride) {
  if (!data) return D3DERR_INVALIDCALL;
  // The vertex count is taken from a count clamped to 1 << 20 so that the cast to int cannot
  // overflow; types other than a list are sized as strips, and Draw refuses those it does not
  // support.
  const int vertices = VertexCount(primitiveType == D3DPT_TRIANGLELIST ? Primitive::TriangleList
                                                                       : Primitive::TriangleStrip,
                                   static_cast<int>(std::min<UINT>(primitiveCount, 1u << 20)));
  const HRESULT result = Draw(primitiveType, primitiveCount, static_cast<const std::uint8_t*>(data), stride,
                              static_cast<UINT>(vertices) * stride);
  // As Direct3D 8 does, a draw from user memory leaves stream 0 unset.
  Rebind<VertexBuffer>(stream_, nullptr);
  streamStride_ = 0;
  return result;
}

HRESULT Device::Draw(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount, const std::uint8_t* data, UINT stride,
                     UINT available) {
  // Scene, primitive type, layout and count are checked before any state is derived or any vertex
  // is read.
  if (!inScene_) return D3DERR_INVALIDCALL;
  if (primitiveType != D3DPT_TRIANGLELIST && primitiveType != D3DPT_TRIANGLESTRIP) return D3DERR_INVALIDCALL;
  const Primitive primitive =
      primitiveType == D3DPT_TRIANGLELIST ? Primitive::TriangleList : Primitive::TriangleStrip;
  VertexLayout layout;
  if (!LayoutOf(vertexShader_, &layout) || stride < layout.size) return D3DERR_INVALIDCALL;
  if (primitiveCount == 0 || primitiveCount > kMaxPrimitiveCount) return D3DERR_INVALIDCALL;
  const int count = VertexCount(primitive, static_cast<int>(primitiveCount));
  // The last vertex needs only its own layout's bytes, not a whole stride.
  if (static_cast<std::uint64_t>(count - 1) * stride + layout.size > available) return D3DERR_INVALIDCALL;

  // A failed derivation is kept, so every draw fails with the same code until a Set call marks the
  // state stale again.
  if (drawStateStale_) {
    drawStateResult_ = DeriveDrawState(states_, textures_[0], renderer_.HasDepthBuffer(), &drawState_);
    drawStateStale_ = false;
  }
  if (drawStateResult_ != D3D_OK) return drawStateResult_;

  // vertices_ lives across draws, so resizing it reuses its storage.
  vertices_.resize(static_cast<std::size_t>(count));
  FetchVertices(data, stride, count, layout, vertices_.data());
  renderer_.Draw(primitive, vertices_.data(), static_cast<int>(primitiveCount), drawState_);
  return D3D_OK;
}

// The live lists are what the destructor walks to detach resources that outlive the device.
void Device::Register(Texture* texture) { liveTextures_.push_back(texture); }
void Device::Unregister(Texture* texture) { Unlist(liveTextures_, texture); }
void Device::Register(VertexBuffer* buffer) { liveBuffers_.push_back(buffer); }
void Device::Unregister(VertexBuffer* buffer) { Unlist(liveBuffers_, buffer); }

void Device::FinishDrawsReading() {
  // Waits for every pending draw, so none is still reading texels when they are changed.
  renderer_.Finish();
  // The derived draw state knows where the texels are empty; they change.
  drawStateStale_ = true;
}

std::vector<std::uint32_t> Device::ReadBackBuffer() {
  // Finishing first makes the copy include every draw issued so far.
  renderer_.Finish();
  return renderer_.ColourBuffer();
}

}  // namespace platform::d3d8

namespace offline {

std::vector<std::uint32_t> ReadBackBuffer(IDirect3DDevice8* device) {
  // Every device object there is is one of ours.
  return static_cast<platform::d3d8::Device*>(device)->ReadBackBuffer();
}

}  // namespace offline
