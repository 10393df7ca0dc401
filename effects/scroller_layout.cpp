// Breaking the scroll text into the ring of lines and bringing in the first
// eighteen.
#include <cstddef>

#include <windows.h>
#include <wingdi.h>

#include "app_state.h"
#include "assets.h"
#include "display.h"
#include "runtime.h"
#include "scroller_effect.h"

namespace {

// Two more records than active lines, so a walk along the active run
// always ends at an inactive record and a recycled line never comes back
// as its own replacement.
constexpr int kMinimumLineCount = 20;

// The quad spans x 245 to 595 whatever the texture size.
constexpr float kQuadLeft = 245.0f;
constexpr float kQuadRight = 595.0f;

bool IsBreakCharacter(char character) {
  switch (character) {
    case ' ':
    case '!':
    case ',':
    case '.':
    case ';':
    case '?':
      return true;
    default:
      return false;
  }
}

int Advance(const int* advances, char character) { return advances[static_cast<unsigned char>(character)]; }

// A new inactive record holding the characters [begin, end) without CR.
ScrollLine* MakeLine(const char* begin, const char* end, int width, float rightU) {
  std::size_t length = 0;
  for (const char* p = begin; p != end; ++p)
    if (*p != '\r') ++length;
  auto* text = static_cast<char*>(AllocateBlock(length + 1));
  char* out = text;
  for (const char* p = begin; p != end; ++p)
    if (*p != '\r') *out++ = *p;

  auto* line = static_cast<ScrollLine*>(AllocateBlock(sizeof(ScrollLine)));
  line->text = text;
  line->width = width;
  const float x[4] = {kQuadLeft, kQuadRight, kQuadLeft, kQuadRight};
  const float u[4] = {0.0f, rightU, 0.0f, rightU};
  for (int corner = 0; corner < 4; ++corner) {
    line->vertices[corner].x = x[corner];
    line->vertices[corner].z = 0.0f;
    line->vertices[corner].rhw = 1.0f;
    line->vertices[corner].u = u[corner];
  }
  return line;
}

// Measures each distinct character of `text` once (CR has no width):
// 0, or -1 when the measuring context or its font cannot be made.
int MeasureAdvances(const char* text, int fontHeight, int* advances) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return -1;
  SetMapMode(dc, MM_TEXT);
  HFONT font = CreateGlyphFont(fontHeight);
  if (!font) {
    DeleteDC(dc);
    return -1;
  }
  SelectObject(dc, font);
  SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);

  bool measured[256] = {};
  for (const char* p = text; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '\r' || measured[c]) continue;
    advances[c] = GlyphAdvance(dc, *p);
    measured[c] = true;
  }
  DeleteDC(dc);
  DeleteObject(font);
  return 0;
}

// The first eighteen records become active at y = 260, 276, ... 532 with
// the bands -1, 0, 1, ... 16 (in band heights, wrapped into the texture);
// the next line brought in gets band 17.
void BringInFirstLines(ScrollerEffect& scroller) {
  ScrollLine* line = scroller.firstLine;
  for (int k = -16; k <= 268; k += 16) {
    line->y = static_cast<float>(k + 276);
    line->active = 1;
    line->textureRow = ((scroller.fontHeight * k) / 16) & (scroller.textureSize - 1);
    scroller.RenderLine(line);
    line = line->next;
  }
  scroller.nextTextureRow = ((scroller.fontHeight * 272) / 16) & (scroller.textureSize - 1);
}

}  // namespace

int ScrollerEffect::LayoutText() {
  IDirect3DDevice8* device = AppState.device;
  // A failed query leaves the width at 0 and so fails like a small one.
  D3DCAPS8 caps = {};
  device->GetDeviceCaps(&caps);
  const DWORD maxTextureWidth = caps.MaxTextureWidth;
  if (maxTextureWidth >= 512) {
    textureSize = 512;
    fontHeight = 16;
    wrapWidth = 350;
  } else if (maxTextureWidth >= 256) {
    textureSize = 256;
    fontHeight = 8;
    wrapWidth = 256;
  } else {
    return -1;
  }

  if (device->CreateTexture(textureSize, textureSize, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture) < 0) return -1;

  const char* text = reinterpret_cast<const char*>(ScrollText);
  int advances[256] = {};
  if (MeasureAdvances(text, fontHeight, advances) != 0) return -1;
  BuildLineRing(text, advances);
  BringInFirstLines(*this);
  return 0;
}

// Each pass takes one line from s: scan forward while the width is below
// wrapWidth; if it reached wrapWidth, walk back to the last break character
// after the line's first and break there (that character belongs to
// neither line), or, with none, cut before the character that reached the
// width and drop it. LF, the break character or the dropped character is
// consumed by the next pass starting after it.
void ScrollerEffect::BuildLineRing(const char* text, const int* advances) {
  const float rightU = static_cast<float>(wrapWidth) / static_cast<float>(textureSize);
  ScrollLine* last = nullptr;
  const auto append = [&](ScrollLine* line) {
    if (last)
      last->next = line;
    else
      firstLine = line;
    last = line;
    ++lineCount;
  };

  const char* s = text;
  for (;;) {
    int width = 0;
    const char* p = s;
    while (*p != '\0' && *p != '\n' && width < wrapWidth) {
      if (*p != '\r') width += Advance(advances, *p);
      ++p;
    }
    if (width >= wrapWidth) {
      const char* reached = p - 1;
      int removed = 0;
      for (;;) {
        --p;
        if (*p != '\r') removed += Advance(advances, *p);
        if (p == s) {
          p = reached;
          width -= Advance(advances, *reached);
          break;
        }
        if (IsBreakCharacter(*p)) {
          width -= removed;
          break;
        }
      }
    }
    append(MakeLine(s, p, width, rightU));
    if (*p == '\0') break;
    s = p + 1;
  }

  // Fillers show as empty lines after the text's last line.
  while (lineCount < kMinimumLineCount) append(MakeLine(nullptr, nullptr, 0, rightU));

  last->next = firstLine;
  topLine = firstLine;
}
