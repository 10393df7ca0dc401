/*
 * Implements a single-level texture and the surface that wraps it, over one byte buffer. Texture
 * owns bits_ and, for sampleable formats, a TexelCache refreshed from those bytes at construction
 * and on each unlock that was not read-only. LockRect hands out a pointer into bits_ and allows
 * one lock at a time. Surface holds a reference on its Texture, and a Texture's final Release
 * finishes the device's queued draws before deleting itself.
 */
#include "texture.h"

#include "device.h"
#include "scripted_failure.h"
#include "texel_formats.h"

namespace platform::d3d8 {

Texture::Texture(Device* device, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool, UINT pitchPadding)
    : device_(device) {
  // Pitch is the row or block-row size rounded up to 4 bytes, plus padding: R8G8B8 of width 5
  // gives 15, then 16 + pitchPadding.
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
  if (FormatInfo(format).sampleable) {
    cache_ = std::make_unique<TexelCache>(format, static_cast<int>(width), static_cast<int>(height));
    // The cache is filled from the zeroed bytes, so View has texels before the first lock.
    cache_->Update(bits_.data(), pitch_);
  }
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
    if (device_) device_->FinishDrawsReading();
    delete this;
  }
  return left;
}

HRESULT Texture::GetDevice(IDirect3DDevice8** device) {
  // The out-pointer receives device_ even when it is null, so the caller sees nullptr along with
  // the error.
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
  // The scripted check comes after clearing the out-pointer and before the level test, so a
  // scripted failure wins even for a bad level.
  if (const HRESULT failure = ScriptedFailure(offline::Call::TextureGetSurfaceLevel); failure != D3D_OK)
    return failure;
  if (level != 0) return D3DERR_INVALIDCALL;
  *surface = new Surface(this);
  return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) {
  if (!lockedRect) return D3DERR_INVALIDCALL;
  if (const HRESULT failure = ScriptedFailure(offline::Call::TextureLockRect); failure != D3D_OK) return failure;
  // A second lock before UnlockRect fails.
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
  // Recorded so that UnlockRect can skip refreshing the cache.
  lockedReadOnly_ = (flags & D3DLOCK_READONLY) != 0;
  lockedRect->Pitch = static_cast<INT>(pitch_);
  lockedRect->pBits = bits_.data() + offset;
  return D3D_OK;
}

HRESULT Texture::UnlockRect(UINT level) {
  if (const HRESULT failure = ScriptedFailure(offline::Call::TextureUnlockRect); failure != D3D_OK) return failure;
  if (level != 0 || !locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  if (!lockedReadOnly_) {
    // Queued draws are finished first, since Update rewrites texels they may still be sampling.
    if (device_) device_->FinishDrawsReading();
    if (cache_) cache_->Update(bits_.data(), pitch_);
  }
  return D3D_OK;
}

bool Texture::Sampleable() const { return cache_ != nullptr; }

// An unsampleable format gives an empty view.
TextureView Texture::View() const { return cache_ ? cache_->View() : TextureView{}; }

Surface::Surface(Texture* container) : container_(container) { container_->AddRef(); }

// Drops the reference taken at construction, which may delete the texture.
Surface::~Surface() { container_->Release(); }

ULONG Surface::AddRef() { return ++references_; }

ULONG Surface::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

// A texture has one level, so the surface's description is level 0's.
HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) { return container_->GetLevelDesc(0, desc); }

}  // namespace platform::d3d8
