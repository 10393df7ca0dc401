// A scroller on the offline device, made as the entry routine makes it,
// and a frame clock the test steps by exact amounts: the virtual counter
// runs at 65,536 counts per second, so a count is one 1/65536 s unit of
// the frame step.
#pragma once

#include <gtest/gtest.h>

#include <d3d8.h>
#include <d3d8_offline.h>
#include <platform/backend.h>
#include <win32_offline.h>

#include <optional>
#include <vector>

#include "app_state.h"
#include "frame_clock.h"
#include "intro.h"
#include "scroller_effect.h"
#include "scroller_test_support.h"

class ScrollerTest : public ::testing::Test {
 protected:
  static constexpr LONGLONG kCountsPerSecond = 65536;

  void SetUp() override {
    platform::SelectBackend(platform::Backend::Offline);
    offline::SetPerformanceFrequency(kCountsPerSecond);
    offline::SetPerformanceCounter(0);
  }

  void TearDown() override {
    scroller.reset();
    if (AppState.device) AppState.device->Release();
    if (AppState.direct3d) AppState.direct3d->Release();
  }

  // A test scripts the adapter (e.g. its largest texture width) before this.
  void CreateDeviceAndScroller() {
    CreateDisplayDevice();
    SetInitialFilters();
    scroller.emplace();
  }

  // The usual start: device, scroller, Init, then the clock starts at
  // counter 0 as the entry routine starts it.
  void InitAndStartClock() {
    CreateDeviceAndScroller();
    ASSERT_EQ((*scroller)->Init(), 0);
    FrameClock::Start();
  }

  ScrollerEffect& Scroller() { return **scroller; }

  // What the galaxy and the logo leave for the scroller in every frame:
  // modulation on stage 0, stage 1 off, clamped addressing, linear filters.
  static void SetEarlierEffectsStates() {
    IDirect3DDevice8* device = AppState.device;
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  }

  // One frame whose step is `units`/65536 s: tick, clear as the frame
  // composition clears (colour and depth), then the scroller inside a scene.
  void FrameAfter(LONGLONG units, D3DCOLOR clearColour = 0xFF10101C) {
    now += units;
    offline::SetPerformanceCounter(now);
    FrameClock::Tick();
    IDirect3DDevice8* device = AppState.device;
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clearColour, 1.0f, 0);
    device->BeginScene();
    SetEarlierEffectsStates();
    Scroller().Render();
    device->EndScene();
  }

  // The ring in order from firstLine, lineCount records.
  std::vector<ScrollLine*> Ring() {
    std::vector<ScrollLine*> ring;
    ScrollLine* line = Scroller().firstLine;
    for (int n = 0; n < Scroller().lineCount; ++n, line = line->next) ring.push_back(line);
    return ring;
  }

  std::optional<ScrollerInBlock> scroller;
  LONGLONG now = 0;
};
