// The tables of live GDI handles and the stock objects of a new DC.
#include "gdi_objects.h"

#include <unordered_set>

namespace platform::gdi {
namespace {

std::unordered_set<const void*>& LiveDcs() {
  static std::unordered_set<const void*> dcs;
  return dcs;
}

std::unordered_set<const void*>& LiveObjects() {
  static std::unordered_set<const void*> objects;
  return objects;
}

template <typename Object>
Object* MakeStock(Object* object) {
  object->stock = true;
  return object;
}

}  // namespace

void RegisterDc(HDC__* dc) { LiveDcs().insert(dc); }
void UnregisterDc(HDC__* dc) { LiveDcs().erase(dc); }
void RegisterObject(HGDIOBJ__* object) { LiveObjects().insert(object); }
void UnregisterObject(HGDIOBJ__* object) { LiveObjects().erase(object); }

HDC__* FindDc(HDC dc) { return LiveDcs().contains(dc) ? dc : nullptr; }

HGDIOBJ__* FindObject(HGDIOBJ object) {
  if (object == StockBitmap()) return StockBitmap();
  if (object == StockFont()) return StockFont();
  return LiveObjects().contains(object) ? static_cast<HGDIOBJ__*>(object) : nullptr;
}

// Stock objects live as long as the process, like GDI's.
GdiBitmap* StockBitmap() {
  static GdiBitmap* bitmap = MakeStock(new GdiBitmap(0, 0));
  return bitmap;
}

GdiFont* StockFont() {
  static GdiFont* font = MakeStock(new GdiFont);
  return font;
}

}  // namespace platform::gdi
