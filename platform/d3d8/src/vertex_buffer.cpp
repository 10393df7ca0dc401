#include "vertex_buffer.h"

#include "device.h"
#include "scripted_failure.h"

namespace platform::d3d8 {

VertexBuffer::VertexBuffer(Device* device, UINT length) : device_(device), bytes_(length, 0) {
  device_->Register(this);
}

VertexBuffer::~VertexBuffer() {
  if (device_) device_->Unregister(this);
}

ULONG VertexBuffer::AddRef() { return ++references_; }

ULONG VertexBuffer::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT VertexBuffer::GetDevice(IDirect3DDevice8** device) {
  if (!device) return D3DERR_INVALIDCALL;
  *device = device_;
  if (!device_) return D3DERR_INVALIDCALL;
  device_->AddRef();
  return D3D_OK;
}

// A size of 0 locks from the offset to the end. Every lock keeps the
// contents: DISCARD and NOOVERWRITE promise nothing that needs other memory.
HRESULT VertexBuffer::Lock(UINT offsetToLock, UINT sizeToLock, BYTE** data, DWORD) {
  if (!data) return D3DERR_INVALIDCALL;
  *data = nullptr;
  if (const HRESULT failure = ScriptedFailure(offline::Call::VertexBufferLock); failure != D3D_OK) return failure;
  const std::size_t length = bytes_.size();
  if (offsetToLock > length || sizeToLock > length - offsetToLock) return D3DERR_INVALIDCALL;
  ++locks_;
  *data = bytes_.data() + offsetToLock;
  return D3D_OK;
}

HRESULT VertexBuffer::Unlock() {
  if (locks_ == 0) return D3DERR_INVALIDCALL;
  --locks_;
  return D3D_OK;
}

}  // namespace platform::d3d8
