// DIB sections: the bitmaps that text is drawn into and read back from.
#include "gdi_objects.h"

using namespace platform::gdi;

GdiBitmap::GdiBitmap(int width, int height)
    : HGDIOBJ__(GdiKind::Bitmap),
      width(width),
      height(height),
      pixels(new DWORD[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]()) {}

// Only what the intro draws into is provided: top-down (negative height),
// 32 bits per pixel, BI_RGB, DIB_RGB_COLORS, memory of our own (no file
// mapping section). Anything else fails with null bits. The pixels start
// black. The DC only matters for palette colours, which are not provided.
HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS || section || offset != 0) return nullptr;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  // A 32-bit DIB holds at most 2^31 - 1 bytes; keep rows x width below that.
  constexpr long long kMaxPixels = 0x7FFFFFFF / 4;
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 || header.biBitCount != 32 ||
      header.biCompression != BI_RGB || header.biWidth <= 0 || header.biHeight >= 0 ||
      static_cast<long long>(header.biWidth) * -static_cast<long long>(header.biHeight) > kMaxPixels)
    return nullptr;

  auto* bitmap = new GdiBitmap(header.biWidth, -header.biHeight);
  RegisterObject(bitmap);
  if (bits) *bits = bitmap->pixels.get();
  return bitmap;
}
