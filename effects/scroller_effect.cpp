/*
 * Constructs the scroller with nothing to release, initialises it as cosine table, backdrop, then
 * text layout, and releases its texture, tiles and line records.
 */
#include "scroller_effect.h"

#include "runtime.h"

ScrollerEffect::ScrollerEffect() : texture(nullptr), lineCount(0), firstLine(nullptr), tiles(nullptr) {}

ScrollerEffect::~ScrollerEffect() {
  if (texture) texture->Release();
  if (tiles) ReleaseBlock(tiles);
  ScrollLine* line = firstLine;
  // Counting lineCount records rather than following next stops the walk on the closed ring, and
  // skips it when no record exists.
  for (int n = 0; n < lineCount; ++n) {
    ScrollLine* next = line->next;
    ReleaseBlock(line->text);
    ReleaseBlock(line);
    line = next;
  }
}

int ScrollerEffect::Init() {
  FillCosineTable(cosTable, 1.0f);
  InitBackdrop();
  return LayoutText();
}
