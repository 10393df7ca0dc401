// Galaxy tests: the offline effect fixture with what they read back.
#pragma once

#include <cstring>
#include <vector>

#include "effect_test_fixture.h"
#include "galaxy_effect.h"

constexpr int kSquares = 512;
constexpr int kVerticesPerSquare = 6;

class GalaxyTest : public OfflineEffectTest<GalaxyEffect> {
 protected:
  static constexpr D3DCOLOR kClearColour = 0xFF10101C;

  // One frame whose step is `units`/65536 s: tick, clear, the galaxy inside
  // a scene. The back buffer is not presented.
  void FrameAfter(LONGLONG units) {
    Tick(units);
    IDirect3DDevice8* device = AppState.device;
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClearColour, 1.0f, 0);
    device->BeginScene();
    galaxy->Render();
    device->EndScene();
  }

  std::vector<ColouredTexturedVertex> Vertices() const {
    std::vector<ColouredTexturedVertex> vertices(kSquares * kVerticesPerSquare);
    BYTE* data = nullptr;
    EXPECT_EQ(galaxy->vertexBuffer->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(vertices.data(), data, vertices.size() * sizeof(ColouredTexturedVertex));
    galaxy->vertexBuffer->Unlock();
    return vertices;
  }

  GalaxyEffect*& galaxy = effect;
};
