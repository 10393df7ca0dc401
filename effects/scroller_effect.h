// The scroller: the embedded scroll text rising slowly through a window
// 350 pixels wide in the upper middle of the screen, fading in at its
// bottom and out at its top, over a dark translucent panel whose outline
// wobbles. The frontmost effect.
//
// Lifetime: the entry routine constructs it in place in a zero-filled
// memory block (AllocateBlock), calls Init once with the device in
// AppState.device, then ComposeFrame calls Render once per frame, last,
// inside the scene. The destructor releases the texture, the tiles and
// every line record; it copes with a failed Init, which always fails before
// the first line record exists. The caller then releases the block.
//
// The text is laid out once: each line keeps a copy of its characters in a
// ring of ScrollLine records (at least 20, in text order). Eighteen
// consecutive records are active at any time; Render moves them up by 10
// pixels a second and, for each that leaves the top, brings the next record
// of the ring in at the bottom with a freshly rendered band of the line
// texture, so the text repeats without end.
//
// InitBackdrop draws 720 values from rand15, the draws that follow the
// galaxy's. Render reads the frame step, advances the tiles and the lines
// by it and leaves its render states for the next frame's effects.
#pragma once

#include <cstdint>

#include <d3d8.h>

#include "cosine_table.h"
#include "vertex_layouts.h"

// One line of the laid-out text, in a memory block of its own.
struct ScrollLine {
  // The line's characters without CR, NUL-terminated, in a memory block of
  // its own (one byte, the NUL, for an empty line).
  char* text;
  // The sum of the characters' advances in pixels; below wrapWidth.
  std::int32_t width;
  // 1 while the line is on its way through the window.
  std::int32_t active;
  // First texel row of the line's band: a multiple of fontHeight below
  // textureSize.
  std::int32_t textureRow;
  // The quad's top edge is at screen row y + 74, its bottom at y + 90.
  float y;
  // Triangle-strip order: top-left, top-right, bottom-left, bottom-right;
  // drawn straight from here with a stride of 28 bytes.
  ColouredTexturedVertex vertices[4];
  ScrollLine* next;
};

// One of the 240 backdrop tiles, 12 rows of 20 over the text window.
struct BackdropTile {
  // The resting centre in screen pixels.
  float baseX;
  float baseY;
  // In cosine-table steps (2,048 a turn); never wrapped, reduced where it
  // indexes the table.
  float phase;
  // Signed, in steps per second.
  float speed;
  // Triangle-strip order as for a line; z 0.5, rhw 1, colour 0xA0000000.
  ColouredVertex vertices[4];
};

class ScrollerEffect {
 public:
  // Sets no texture, no tiles and an empty ring; everything else relies on
  // the block's zeros.
  ScrollerEffect();
  ~ScrollerEffect();
  ScrollerEffect(const ScrollerEffect&) = delete;
  ScrollerEffect& operator=(const ScrollerEffect&) = delete;

  // Fills the cosine table, places the backdrop and lays out the text:
  // 0, or -1 (LayoutText's failure).
  int Init();
  // Chooses the sizes from the device's largest texture width, creates the
  // line texture, measures the font, builds the ring and brings in the
  // first eighteen lines: 0, or -1 when the largest texture width is below
  // 256, the texture cannot be created or the font cannot be made.
  int LayoutText();
  // The device-free heart of LayoutText: breaks the NUL-terminated `text`
  // at wrapWidth into line records, appends filler lines up to 20 and
  // closes the ring with topLine = firstLine. `advances[c]` is the advance
  // in pixels of the byte value c (its measured width plus one); CR is
  // never measured.
  void BuildLineRing(const char* text, const int* advances);
  // Draws the line's text into its band of the line texture, centred
  // within wrapWidth, and sets the v of its vertices.
  void RenderLine(ScrollLine* line);
  // The backdrop, then every active line: moved, faded, recycled, drawn.
  void Render();
  void InitBackdrop();
  void DrawBackdrop();

  IDirect3DTexture8* texture;
  // The square line texture's width and height in texels: 512 or 256.
  std::int32_t textureSize;
  // Glyph font height in pixels and band height in texel rows: 16 or 8.
  std::int32_t fontHeight;
  // Lines break at this width; a band's columns 0 .. wrapWidth - 1 carry
  // the line: 350 or 256.
  std::int32_t wrapWidth;
  // Line records in the ring, filler lines included.
  std::int32_t lineCount;
  // The text's first line, where the ring is entered to destroy it.
  ScrollLine* firstLine;
  // The active line highest on the screen; each frame's walk starts here.
  ScrollLine* topLine;
  // The band the next line brought in receives.
  std::int32_t nextTextureRow;
  // cos(i x 6.283184 / 2048): a turn is 2,048 entries; the 512 more let an
  // index below 2,048 plus 512 read minus the sine unwrapped.
  float cosTable[kCosineTableSize];
  BackdropTile* tiles;
};
