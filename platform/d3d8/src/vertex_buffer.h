// IDirect3DVertexBuffer8: plain memory. Draws copy the vertices they read,
// so a Lock never has to wait for a pending draw.
#pragma once

#include <cstdint>
#include <vector>

#include <d3d8.h>

namespace platform::d3d8 {

class Device;

class VertexBuffer final : public IDirect3DVertexBuffer8 {
 public:
  VertexBuffer(Device* device, UINT length);

  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetDevice(IDirect3DDevice8** device) override;
  HRESULT Lock(UINT offsetToLock, UINT sizeToLock, BYTE** data, DWORD flags) override;
  HRESULT Unlock() override;

  const std::uint8_t* Data() const { return bytes_.data(); }
  UINT Length() const { return static_cast<UINT>(bytes_.size()); }
  void DetachFromDevice() { device_ = nullptr; }

 private:
  ~VertexBuffer() override;

  ULONG references_ = 1;
  Device* device_;
  std::vector<std::uint8_t> bytes_;
  int locks_ = 0;
};

}  // namespace platform::d3d8
