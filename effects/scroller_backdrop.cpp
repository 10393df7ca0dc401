// The backdrop: 240 untextured tiles in 12 rows of 20 over the text window,
// each wobbling about its resting place and breathing in size. The depth
// buffer masks each pixel after the first tile that covers it, so the
// union of the tiles is one evenly dimmed panel with a moving edge.
#include <cstdint>

#include "app_state.h"
#include "cosine_table.h"
#include "frame_clock.h"
#include "random.h"
#include "runtime.h"
#include "scroller_effect.h"

namespace {

constexpr int kTileRows = 12;
constexpr int kTileColumns = 20;
constexpr int kTileCount = kTileRows * kTileColumns;

static_assert(kColouredFvf == 0x044);

// Black with alpha 160: a covered pixel keeps 95/255 of its colour. Every
// tile lies at depth 0.5, which the cleared depth of 1.0 differs from.
constexpr D3DCOLOR kTileColour = 0xA0000000;
constexpr float kTileDepth = 0.5f;

std::int32_t TableStep(float value) { return static_cast<std::int32_t>(RoundToInt(value)); }

}  // namespace

// Three draws per tile, in the order start phase, magnitude, sign.
void ScrollerEffect::InitBackdrop() {
  tiles = static_cast<BackdropTile*>(AllocateBlock(kTileCount * sizeof(BackdropTile)));
  BackdropTile* tile = tiles;
  for (int r = 0; r < kTileRows; ++r) {
    for (int i = 0; i < kTileColumns; ++i, ++tile) {
      tile->baseX = ((static_cast<float>(i) * 350.0f) / 19.0f) + 245.0f;
      tile->baseY = (static_cast<float>(268 * r) / 11.0f) + 60.0f;
      tile->phase = (static_cast<float>(rand15()) * 2048.0f) / 32767.0f;
      // m: the angular speed in radians per second, 0.7 .. 2.7 either way.
      float m = ((static_cast<float>(rand15()) / 32767.0f) + 0.1f) * 2.0f;
      m = (rand15() & 1) ? m + 0.5f : -0.5f - m;
      tile->speed = m * kStepsPerRadian;
      for (ColouredVertex& vertex : tile->vertices) {
        vertex.z = kTileDepth;
        vertex.rhw = 1.0f;
        vertex.colour = kTileColour;
      }
    }
  }
}

void ScrollerEffect::DrawBackdrop() {
  IDirect3DDevice8* device = AppState.device;
  device->SetTexture(0, nullptr);
  // The first tile to cover a pixel passes (1.0 is not 0.5) and writes 0.5;
  // every later tile there fails, so no pixel is darkened twice.
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  device->SetRenderState(D3DRS_ZFUNC, D3DCMP_NOTEQUAL);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetVertexShader(kColouredFvf);

  const float t = FrameClock::Step();
  for (int n = 0; n < kTileCount; ++n) {
    BackdropTile& tile = tiles[n];
    tile.phase = (t * tile.speed) + tile.phase;
    // Each wobble is the product of two waves whose phases run at nearby
    // rates, so the motion drifts and does not visibly repeat.
    const float phase = tile.phase;
    const std::int32_t xWaveA = TableStep(phase * 1.99f);
    const std::int32_t xWaveB = TableStep(phase * 2.01f);
    const std::int32_t yWaveA = TableStep(phase * -2.3f);
    const std::int32_t yWaveB = TableStep(phase * 1.97f);
    const std::int32_t sizeWaveA = TableStep(phase * -1.17f);
    const std::int32_t sizeWaveB = TableStep(phase);

    // The centre wanders up to 10 pixels each way; the size factor lies in
    // 1.1 .. 1.3, so neighbours always overlap.
    const float dx = (MinusSineAt(cosTable, xWaveA) * CosineAt(cosTable, xWaveB)) * 10.0f;
    const float dy = (CosineAt(cosTable, yWaveA) * CosineAt(cosTable, yWaveB)) * 10.0f;
    const float size = ((MinusSineAt(cosTable, sizeWaveA) * MinusSineAt(cosTable, sizeWaveB)) * 0.1f) + 1.2f;
    const float halfWidth = size * 16.0f;
    const float halfHeight = size * 21.0f;

    const float x = tile.baseX + dx;
    const float y = tile.baseY + dy;
    tile.vertices[0].x = x - halfWidth;
    tile.vertices[0].y = y - halfHeight;
    tile.vertices[1].x = x + halfWidth;
    tile.vertices[1].y = y - halfHeight;
    tile.vertices[2].x = x - halfWidth;
    tile.vertices[2].y = y + halfHeight;
    tile.vertices[3].x = x + halfWidth;
    tile.vertices[3].y = y + halfHeight;
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, tile.vertices, sizeof(ColouredVertex));
  }

  device->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
}
