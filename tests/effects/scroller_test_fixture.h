// Scroller tests: the offline effect fixture with the states the earlier
// effects leave and what the tests read back. The adapter's capabilities
// are read when the scroller asks for them, so a test may script them
// before InitAndStartClock.
#pragma once

#include <vector>

#include "effect_test_fixture.h"
#include "inherited_states.h"
#include "scroller_effect.h"

class ScrollerTest : public OfflineEffectTest<ScrollerEffect> {
 protected:
  ScrollerEffect& Scroller() { return *effect; }

  // One frame whose step is `units`/65536 s: tick, clear as the frame
  // composition clears (colour and depth), then the scroller inside a scene.
  void FrameAfter(LONGLONG units, D3DCOLOR clearColour = 0xFF10101C) {
    Tick(units);
    IDirect3DDevice8* device = AppState.device;
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clearColour, 1.0f, 0);
    device->BeginScene();
    SetStatesLeftForScroller(device);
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
};
