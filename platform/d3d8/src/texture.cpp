#include "texture.h"

#include <algorithm>

#include "device.h"
#include "offline_script.h"
#include "texel_formats.h"

namespace platform::d3d8 {

Texture::Texture(Device* device, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool, UINT pitchPadding)
    : device_(device) {
  pitch_ = ((RowBytes(format, width) + 3) & ~3u) + pitchPadding;
  desc_ = {};
  desc_.Format = format;
  desc_.Type = D3DRTYPE_SURFACE;
  desc_.Usage = 0;
  desc_.Pool = pool;
  desc_.MultiSampleType = D3DMULTISAMPLE_NONE;
  desc_.Width = width;
  desc_.Height = height;
  // A compressed level's Size is its blocks alone, which one run copies.
  desc_.Size = FormatInfo(format).compressed ? RowBytes(format, width) * RowCount(format, height)
                                             : pitch_ * RowCount(format, height);
  bits_.assign(static_cast<std::size_t>(pitch_) * RowCount(format, height), 0);
  widened_.assign(static_cast<std::size_t>(width + 1) * (height + 1), 0);
  Widen();
  device_->Register(this);
}

Texture::~Texture() {
  if (device_) device_->Unregister(this);
}

ULONG Texture::AddRef() { return ++references_; }

ULONG Texture::Release() {
  const ULONG left = --references_;
  if (left == 0) {
    // A queued draw may still sample this texture.
    if (device_) device_->FinishDrawsReading(this);
    delete this;
  }
  return left;
}

HRESULT Texture::GetDevice(IDirect3DDevice8** device) {
  if (!device) return D3DERR_INVALIDCALL;
  *device = device_;
  if (!device_) return D3DERR_INVALIDCALL;
  device_->AddRef();
  return D3D_OK;
}

DWORD Texture::GetLevelCount() { return 1; }

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  if (level != 0 || !desc) return D3DERR_INVALIDCALL;
  *desc = desc_;
  return D3D_OK;
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  const HRESULT scripted = ScriptedResult(offline::Call::TextureGetSurfaceLevel);
  if (scripted != D3D_OK) return scripted;
  if (level != 0) return D3DERR_INVALIDCALL;
  *surface = new Surface(this);
  return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) {
  if (!lockedRect) return D3DERR_INVALIDCALL;
  const HRESULT scripted = ScriptedResult(offline::Call::TextureLockRect);
  if (scripted != D3D_OK) return scripted;
  if (level != 0 || locked_) return D3DERR_INVALIDCALL;
  std::size_t offset = 0;
  if (rect) {
    const TexelFormatInfo info = FormatInfo(desc_.Format);
    const bool inside = rect->left >= 0 && rect->top >= 0 && rect->left < rect->right && rect->top < rect->bottom &&
                        static_cast<UINT>(rect->right) <= desc_.Width && static_cast<UINT>(rect->bottom) <= desc_.Height;
    // Compressed levels lock whole blocks only.
    const bool aligned = !info.compressed || ((rect->left | rect->top) & 3) == 0;
    if (!inside || !aligned) return D3DERR_INVALIDCALL;
    offset = info.compressed ? static_cast<std::size_t>(rect->top / 4) * pitch_ +
                                   static_cast<std::size_t>(rect->left / 4) * info.bytesPerBlock
                             : static_cast<std::size_t>(rect->top) * pitch_ +
                                   static_cast<std::size_t>(rect->left) * info.bytesPerTexel;
  }
  locked_ = true;
  lockedReadOnly_ = (flags & D3DLOCK_READONLY) != 0;
  lockedRect->Pitch = static_cast<INT>(pitch_);
  lockedRect->pBits = bits_.data() + offset;
  return D3D_OK;
}

HRESULT Texture::UnlockRect(UINT level) {
  const HRESULT scripted = ScriptedResult(offline::Call::TextureUnlockRect);
  if (scripted != D3D_OK) return scripted;
  if (level != 0 || !locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  if (!lockedReadOnly_) {
    if (device_) device_->FinishDrawsReading(this);
    Widen();
  }
  return D3D_OK;
}

bool Texture::Sampleable() const { return FormatInfo(desc_.Format).sampleable; }

TextureView Texture::View() const {
  return {widened_.data(), static_cast<int>(desc_.Width), static_cast<int>(desc_.Height),
          static_cast<int>(desc_.Width + 1), colourBox_, alphaBox_};
}

void Texture::Widen() {
  const TexelFormatInfo info = FormatInfo(desc_.Format);
  if (!info.sampleable) return;
  const int width = static_cast<int>(desc_.Width);
  const int height = static_cast<int>(desc_.Height);
  const int stride = width + 1;
  colourBox_ = alphaBox_ = {width, height, -1, -1};
  const auto include = [](TexelBox& box, int x, int y) {
    box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
  };
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* source = bits_.data() + static_cast<std::size_t>(y) * pitch_;
    std::uint32_t* row = widened_.data() + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t texel = WidenTexel(desc_.Format, source + x * info.bytesPerTexel);
      row[x] = texel;
      if (texel & 0x00FFFFFFu) include(colourBox_, x, y);
      if (texel & 0xFF000000u) include(alphaBox_, x, y);
    }
    row[width] = row[0];
  }
  std::copy(widened_.begin(), widened_.begin() + stride, widened_.begin() + static_cast<std::ptrdiff_t>(height) * stride);
}

Surface::Surface(Texture* container) : container_(container) { container_->AddRef(); }

Surface::~Surface() { container_->Release(); }

ULONG Surface::AddRef() { return ++references_; }

ULONG Surface::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) { return container_->GetLevelDesc(0, desc); }

}  // namespace platform::d3d8
