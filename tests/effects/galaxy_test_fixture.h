// A galaxy on the offline device, in its own zero-filled memory block as the
// entry routine makes it, and a frame clock the test steps by exact
// amounts: the virtual counter runs at 65,536 counts per second, so a count
// is one 1/65536 s unit of the frame step.
#pragma once

#include <gtest/gtest.h>

#include <d3d8.h>
#include <d3d8_offline.h>
#include <platform/backend.h>
#include <win32_offline.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "app_state.h"
#include "display.h"
#include "frame_clock.h"
#include "galaxy_effect.h"
#include "runtime.h"

struct GalaxyVertex {
  float x, y, z, rhw;
  D3DCOLOR colour;
  float u, v;
};

constexpr int kSquares = 512;
constexpr int kVerticesPerSquare = 6;

class GalaxyTest : public ::testing::Test {
 protected:
  static constexpr LONGLONG kCountsPerSecond = 65536;
  static constexpr D3DCOLOR kClearColour = 0xFF10101C;

  void SetUp() override {
    platform::SelectBackend(platform::Backend::Offline);
    offline::SetPerformanceFrequency(kCountsPerSecond);
    offline::SetPerformanceCounter(0);
    CreateDisplayDevice();
    SetInitialFilters();
    block = AllocateBlock(sizeof(GalaxyEffect));
    galaxy = new (block) GalaxyEffect;
  }

  void TearDown() override {
    galaxy->~GalaxyEffect();
    ReleaseBlock(block);
    AppState.device->Release();
    AppState.direct3d->Release();
  }

  // Init, then the clock starts at counter 0, as the entry routine does.
  void InitAndStartClock() {
    ASSERT_EQ(galaxy->Init(), 0);
    FrameClock::Start();
  }

  // One frame whose step is `units`/65536 s: tick, clear, the galaxy inside
  // a scene. The back buffer is not presented.
  void FrameAfter(LONGLONG units) {
    now += units;
    offline::SetPerformanceCounter(now);
    FrameClock::Tick();
    IDirect3DDevice8* device = AppState.device;
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClearColour, 1.0f, 0);
    device->BeginScene();
    galaxy->Render();
    device->EndScene();
  }

  std::vector<GalaxyVertex> Vertices() const {
    std::vector<GalaxyVertex> vertices(kSquares * kVerticesPerSquare);
    BYTE* data = nullptr;
    EXPECT_EQ(galaxy->vertexBuffer->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(vertices.data(), data, vertices.size() * sizeof(GalaxyVertex));
    galaxy->vertexBuffer->Unlock();
    return vertices;
  }

  void* block = nullptr;
  GalaxyEffect* galaxy = nullptr;
  LONGLONG now = 0;
};
