// A logo effect on the offline device, in its own zero-filled memory block
// as the entry routine makes it, and a frame clock the test steps by exact
// amounts: the virtual counter runs at 65,536 counts per second, so a count
// is one 1/65536 s unit of the frame step.
#pragma once

#include <gtest/gtest.h>

#include <d3d8.h>
#include <d3d8_offline.h>
#include <platform/backend.h>
#include <win32_offline.h>

#include <array>
#include <cstring>
#include <new>

#include "app_state.h"
#include "display.h"
#include "frame_clock.h"
#include "logo_effect.h"
#include "runtime.h"

struct CreditVertex {
  float x, y, z, rhw;
  D3DCOLOR colour;
  float u, v;
};

class LogoTest : public ::testing::Test {
 protected:
  static constexpr LONGLONG kCountsPerSecond = 65536;

  void SetUp() override {
    platform::SelectBackend(platform::Backend::Offline);
    offline::SetPerformanceFrequency(kCountsPerSecond);
    offline::SetPerformanceCounter(0);
    CreateDisplayDevice();
    SetInitialFilters();
    block = AllocateBlock(sizeof(LogoEffect));
    logo = new (block) LogoEffect;
  }

  void TearDown() override {
    logo->~LogoEffect();
    ReleaseBlock(block);
    AppState.device->Release();
    AppState.direct3d->Release();
  }

  // Init, then the clock starts at counter 0, as the entry routine does.
  void InitAndStartClock() {
    ASSERT_EQ(logo->Init(), 0);
    FrameClock::Start();
  }

  // The states the galaxy leaves for the logo in every frame.
  static void SetGalaxyStates() {
    IDirect3DDevice8* device = AppState.device;
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  }

  // One frame whose step is `units`/65536 s: tick, then the logo inside a
  // scene.
  void FrameAfter(LONGLONG units) {
    now += units;
    offline::SetPerformanceCounter(now);
    FrameClock::Tick();
    AppState.device->BeginScene();
    SetGalaxyStates();
    logo->Render();
    AppState.device->EndScene();
  }
  void FrameAfterSeconds(double seconds) { FrameAfter(static_cast<LONGLONG>(seconds * kCountsPerSecond)); }

  // The credit quad as the last frame left it.
  std::array<CreditVertex, 4> CreditQuad() const {
    BYTE* data = nullptr;
    std::array<CreditVertex, 4> quad = {};
    EXPECT_GE(logo->creditQuad->Lock(0, 0, &data, 0), 0);
    std::memcpy(quad.data(), data, sizeof quad);
    logo->creditQuad->Unlock();
    return quad;
  }
  float Left() const { return CreditQuad()[0].x; }
  float Width() const {
    const auto quad = CreditQuad();
    return quad[1].x - quad[0].x;
  }
  float LineWidth(int line) const { return static_cast<float>(logo->creditWidths[line]); }

  void* block = nullptr;
  LogoEffect* logo = nullptr;
  LONGLONG now = 0;
};
