// Logo tests: the offline effect fixture with what they read back.
#pragma once

#include <array>
#include <cstring>

#include "effect_test_fixture.h"
#include "inherited_states.h"
#include "logo_effect.h"

class LogoTest : public OfflineEffectTest<LogoEffect> {
 protected:
  // One frame whose step is `units`/65536 s: tick, then the logo inside a
  // scene.
  void FrameAfter(LONGLONG units) {
    Tick(units);
    AppState.device->BeginScene();
    SetStatesLeftForLogo(AppState.device);
    logo->Render();
    AppState.device->EndScene();
  }
  void FrameAfterSeconds(double seconds) { FrameAfter(static_cast<LONGLONG>(seconds * kCountsPerSecond)); }

  // The credit quad as the last frame left it.
  std::array<ColouredTexturedVertex, 4> CreditQuad() const {
    BYTE* data = nullptr;
    std::array<ColouredTexturedVertex, 4> quad = {};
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

  LogoEffect*& logo = effect;
};
