// Memory DCs and their state: selection of bitmaps and fonts, mapping mode,
// colours and text alignment; deleting DCs and objects.
#include "gdi_objects.h"

using namespace platform::gdi;

namespace {

// Swaps `object` into the DC's slot of its kind and gives the one it held.
template <typename Object>
HGDIOBJ Swap(Object*& slot, Object* object) {
  Object* previous = slot;
  --previous->selections;
  ++object->selections;
  slot = object;
  return static_cast<HGDIOBJ__*>(previous);
}

}  // namespace

HDC CreateCompatibleDC(HDC dc) {
  if (dc && !FindDc(dc)) return nullptr;
  auto* memoryDc = new HDC__{StockBitmap(), StockFont()};
  ++memoryDc->bitmap->selections;
  ++memoryDc->font->selections;
  RegisterDc(memoryDc);
  return memoryDc;
}

BOOL DeleteDC(HDC dc) {
  HDC__* memoryDc = FindDc(dc);
  if (!memoryDc) return FALSE;
  --memoryDc->bitmap->selections;
  --memoryDc->font->selections;
  UnregisterDc(memoryDc);
  delete memoryDc;
  return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  HDC__* memoryDc = FindDc(dc);
  HGDIOBJ__* selected = FindObject(object);
  if (!memoryDc || !selected) return nullptr;
  if (selected->kind == GdiKind::Bitmap) {
    // A bitmap can be selected into one memory DC at a time.
    auto* bitmap = static_cast<GdiBitmap*>(selected);
    if (bitmap->selections > 0 && memoryDc->bitmap != bitmap && !bitmap->stock) return nullptr;
    return Swap(memoryDc->bitmap, bitmap);
  }
  return Swap(memoryDc->font, static_cast<GdiFont*>(selected));
}

BOOL DeleteObject(HGDIOBJ object) {
  HGDIOBJ__* deleted = FindObject(object);
  if (!deleted) return FALSE;
  if (deleted->stock) return TRUE;
  // GDI refuses to delete what a DC still holds; the DC would be left with
  // a dangling object.
  if (deleted->selections > 0) return FALSE;
  UnregisterObject(deleted);
  delete deleted;
  return TRUE;
}

int SetMapMode(HDC dc, int mode) {
  HDC__* memoryDc = FindDc(dc);
  // Only MM_TEXT (one logical unit is one pixel, y downwards) is provided.
  if (!memoryDc || mode != MM_TEXT) return 0;
  int previous = memoryDc->mapMode;
  memoryDc->mapMode = mode;
  return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  HDC__* memoryDc = FindDc(dc);
  if (!memoryDc) return CLR_INVALID;
  COLORREF previous = memoryDc->textColor;
  memoryDc->textColor = color;
  return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  HDC__* memoryDc = FindDc(dc);
  if (!memoryDc) return CLR_INVALID;
  COLORREF previous = memoryDc->backgroundColor;
  memoryDc->backgroundColor = color;
  return previous;
}

UINT SetTextAlign(HDC dc, UINT align) {
  HDC__* memoryDc = FindDc(dc);
  if (!memoryDc) return GDI_ERROR;
  UINT previous = memoryDc->textAlign;
  memoryDc->textAlign = align;
  return previous;
}
