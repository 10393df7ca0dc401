// IDirect3DTexture8 with its one level, and the IDirect3DSurface8 that
// describes that level.
//
// The level's bytes are kept in the texture's own format, rows `pitch`
// bytes apart, exactly as LockRect hands them out. UnlockRect brings the
// copies the rasteriser samples up to date (texel_cache.h), after every
// pending draw that reads the old ones has finished.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <d3d8.h>

#include "raster/raster_types.h"
#include "texel_cache.h"

namespace platform::d3d8 {

class Device;

class Texture final : public IDirect3DTexture8 {
 public:
  Texture(Device* device, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool, UINT pitchPadding);

  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetDevice(IDirect3DDevice8** device) override;
  DWORD GetLevelCount() override;
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;

  // DXT levels cannot be drawn with.
  bool Sampleable() const;
  TextureView View() const;
  // The device is going away; calls that need it fail from now on.
  void DetachFromDevice() { device_ = nullptr; }

 private:
  ~Texture() override;

  ULONG references_ = 1;
  Device* device_;
  D3DSURFACE_DESC desc_;
  UINT pitch_;
  std::vector<std::uint8_t> bits_;
  std::unique_ptr<TexelCache> cache_;  // none for compressed levels
  bool locked_ = false;
  bool lockedReadOnly_ = false;
};

class Surface final : public IDirect3DSurface8 {
 public:
  explicit Surface(Texture* container);

  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;

 private:
  ~Surface() override;

  ULONG references_ = 1;
  Texture* container_;  // holds a reference
};

}  // namespace platform::d3d8
