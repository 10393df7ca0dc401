// The scroll lines: rendering a line into its band of the texture, and the
// per-frame walk that moves, fades, recycles and draws the active lines.
#include <cstddef>
#include <cstdint>

#include "app_state.h"
#include "display.h"
#include "frame_clock.h"
#include "runtime.h"
#include "scroller_effect.h"

namespace {

constexpr float kPixelsPerSecond = 10.0f;
constexpr float kLineSpacing = 16.0f;
// A line is recycled once its y falls below this.
constexpr float kTopExit = -16.0f;
// A line's quad spans screen rows y + 74 (its top edge) to y + 90 (its
// bottom edge): 16 rows, one line spacing.
constexpr float kTopRowOffset = 74.0f;
constexpr float kBottomRowOffset = 90.0f;

constexpr D3DCOLOR kFull = 0xFFFFFFFF;
constexpr D3DCOLOR kBlack = 0;

// R5G6B5 grey from a coverage byte: its top five bits in red and blue, its
// top six in green.
std::uint16_t GreyTexel(BYTE coverage) {
  return static_cast<std::uint16_t>(((coverage & 0xF8) << 8) | ((coverage & 0xFC) << 3) | (coverage >> 3));
}

// The line's texels times a grey level, alpha included, are added to the
// picture, so the level is the line's brightness. It fades in over y
// 252 .. 220 and out over 16 .. -16: the top and bottom vertex pairs each
// ramp over 16 pixels, one after the other, and Gouraud shading spreads the
// levels over the quad. y >= -16 here.
void SetFade(ScrollLine* line) {
  const float y = line->y;
  D3DCOLOR top;
  D3DCOLOR bottom;
  if (y <= 0.0f) {
    top = kBlack;
    bottom = Grey(RoundToInt(((y + 16.0f) * 255.0f) / 16.0f));
  } else if (y <= 16.0f) {
    top = Grey(RoundToInt((y * 255.0f) / 16.0f));
    bottom = kFull;
  } else if (y <= 220.0f) {
    top = kFull;
    bottom = kFull;
  } else if (y <= 236.0f) {
    top = kFull;
    bottom = Grey(RoundToInt(((236.0f - y) * 255.0f) / 16.0f));
  } else if (y <= 252.0f) {
    top = Grey(RoundToInt(((252.0f - y) * 255.0f) / 16.0f));
    bottom = kBlack;
  } else {
    top = kBlack;
    bottom = kBlack;
  }
  line->vertices[0].colour = top;
  line->vertices[1].colour = top;
  line->vertices[2].colour = bottom;
  line->vertices[3].colour = bottom;
}

// `line` has left the top: the first inactive record after the active run
// comes in 16 below the lowest active line, with the next band. That line
// is further along this frame's walk, so it is moved by this frame's
// distance too and the spacing holds exactly.
void Recycle(ScrollerEffect& scroller, ScrollLine* line) {
  line->active = 0;
  ScrollLine* lowest = line;
  ScrollLine* incoming = line->next;
  while (incoming->active) {
    lowest = incoming;
    incoming = incoming->next;
  }
  incoming->active = 1;
  incoming->y = lowest->y + kLineSpacing;
  incoming->textureRow = scroller.nextTextureRow;
  scroller.RenderLine(incoming);
  scroller.nextTextureRow = (scroller.nextTextureRow + scroller.fontHeight) & (scroller.textureSize - 1);
  scroller.topLine = line->next;
}

}  // namespace

void ScrollerEffect::RenderLine(ScrollLine* line) {
  // The canvas copes with its own failures: without a bitmap every
  // coverage reads 0 and the band comes out black.
  GlyphCanvas canvas;
  SetUpGlyphCanvas(&canvas, textureSize, fontHeight);
  RasteriseGlyphLine(&canvas, line->text, (wrapWidth - line->width) >> 1);

  // Nothing is written through a failed lock; the band then keeps what it
  // held.
  D3DLOCKED_RECT locked = {};
  if (texture->LockRect(0, &locked, nullptr, 0) >= 0) {
    auto* band = static_cast<BYTE*>(locked.pBits) + static_cast<std::ptrdiff_t>(line->textureRow) * locked.Pitch;
    for (int r = 0; r < fontHeight; ++r) {
      auto* texels = reinterpret_cast<std::uint16_t*>(band + static_cast<std::ptrdiff_t>(r) * locked.Pitch);
      for (int c = 0; c < wrapWidth; ++c) texels[c] = GreyTexel(GlyphCoverage(&canvas, c, r));
    }
    texture->UnlockRect(0);
  }
  ReleaseGlyphCanvas(&canvas);

  const float top = static_cast<float>(line->textureRow) / static_cast<float>(textureSize);
  const float bottom = static_cast<float>(line->textureRow + fontHeight) / static_cast<float>(textureSize);
  line->vertices[0].v = top;
  line->vertices[1].v = top;
  line->vertices[2].v = bottom;
  line->vertices[3].v = bottom;
}

void ScrollerEffect::Render() {
  IDirect3DDevice8* device = AppState.device;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  DrawBackdrop();

  // Lines add texture times vertex colour onto the picture; the stage
  // operations, addressing and filters are those left by the galaxy and
  // the logo.
  device->SetTexture(0, texture);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  device->SetVertexShader(kColouredTexturedFvf);

  const float distance = FrameClock::Step() * kPixelsPerSecond;
  for (ScrollLine* line = topLine; line->active; line = line->next) {
    line->y = line->y - distance;
    if (line->y < kTopExit) {
      Recycle(*this, line);
      continue;
    }
    const float top = line->y + kTopRowOffset;
    const float bottom = line->y + kBottomRowOffset;
    line->vertices[0].y = top;
    line->vertices[1].y = top;
    line->vertices[2].y = bottom;
    line->vertices[3].y = bottom;
    SetFade(line);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, line->vertices, sizeof(ColouredTexturedVertex));
  }

  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
}
