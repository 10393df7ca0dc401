#include <cstring>

#include "app_state.h"
#include "display.h"

namespace {

// Bytes per row of a level, 0 for the block-compressed formats (copied as
// one run of the level's whole size), -1 for a format that is refused.
int BytesPerRow(const D3DSURFACE_DESC& level) {
  switch (level.Format) {
    case D3DFMT_R8G8B8:
      return static_cast<int>(level.Width * 3);
    case D3DFMT_A8R8G8B8:
      return static_cast<int>(level.Width * 4);
    case D3DFMT_R5G6B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
      return static_cast<int>(level.Width * 2);
    case D3DFMT_DXT1:
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
      return 0;
    default:
      return -1;
  }
}

// Copies in whole 32-bit words, as every image we upload has rows of whole
// words; a trailing partial word is not copied.
void CopyWords(BYTE* destination, const BYTE* source, std::size_t bytes) {
  std::memcpy(destination, source, bytes / 4 * 4);
}

}  // namespace

int UploadTexture(const void* pixels, IDirect3DTexture8** slot, UINT width, UINT height, D3DFORMAT format) {
  if (AppState.device->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, slot) < 0) return -1;
  IDirect3DTexture8* texture = *slot;

  IDirect3DSurface8* surface = nullptr;
  if (texture->GetSurfaceLevel(0, &surface) < 0) return -1;
  D3DSURFACE_DESC level{};
  surface->GetDesc(&level);

  int result = -1;
  const int bytesPerRow = BytesPerRow(level);
  D3DLOCKED_RECT locked{};
  if (bytesPerRow >= 0 && texture->LockRect(0, &locked, nullptr, 0) >= 0) {
    const BYTE* source = static_cast<const BYTE*>(pixels);
    BYTE* destination = static_cast<BYTE*>(locked.pBits);
    if (bytesPerRow == 0) {
      CopyWords(destination, source, level.Size);
    } else {
      for (UINT row = 0; row < level.Height; ++row) {
        CopyWords(destination + static_cast<std::ptrdiff_t>(row) * locked.Pitch, source, bytesPerRow);
        source += bytesPerRow / 4 * 4;
      }
    }
    if (texture->UnlockRect(0) >= 0) result = 0;
  }
  surface->Release();
  return result;
}
