// Whole frames of the three effects on the offline device, composed as the
// main loop composes them.
#include <gtest/gtest.h>

#include <d3d8_offline.h>

#include "app_state.h"
#include "frame_clock.h"
#include "galaxy_effect.h"
#include "intro.h"
#include "logo_effect.h"
#include "offline_intro.h"
#include "scroller_effect.h"

namespace {

// SetUp expects nullptr, which means no effect failed to start. Frame ticks the clock before
// composing, in the same order as the main loop.
class FrameCompositionTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(StartOfflineIntro(WithMusic::No), nullptr); }
  void TearDown() override { StopOfflineIntro(); }
  void Frame() {
    FrameClock::Tick();
    ComposeFrame();
  }
  // The HRESULT is ignored, so a failed query reads as 0.
  DWORD RenderState(D3DRENDERSTATETYPE state) {
    DWORD value = 0;
    AppState.device->GetRenderState(state, &value);
    return value;
  }
  DWORD StageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state) {
    DWORD value = 0;
    AppState.device->GetTextureStageState(stage, state, &value);
    return value;
  }
};

// Three frames show the state is restored the same way every time. Blending is off, but its
// factors stay ONE/ONE. Stage 0 is left holding the scroller's texture, and the vertex shader is
// the pretransformed, coloured, single-texture FVF.
TEST_F(FrameCompositionTest, EveryFrameEndsInTheSameDeviceState) {
  for (int frame = 0; frame < 3; ++frame) {
    Frame();
    SCOPED_TRACE(frame);
    EXPECT_EQ(RenderState(D3DRS_ZENABLE), static_cast<DWORD>(FALSE));
    EXPECT_EQ(RenderState(D3DRS_ZWRITEENABLE), static_cast<DWORD>(FALSE));
    EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(FALSE));
    EXPECT_EQ(RenderState(D3DRS_ZFUNC), static_cast<DWORD>(D3DCMP_ALWAYS));
    EXPECT_EQ(RenderState(D3DRS_SRCBLEND), static_cast<DWORD>(D3DBLEND_ONE));
    EXPECT_EQ(RenderState(D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_ONE));
    EXPECT_EQ(RenderState(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CW));
    EXPECT_EQ(RenderState(D3DRS_SHADEMODE), static_cast<DWORD>(D3DSHADE_GOURAUD));
    EXPECT_EQ(RenderState(D3DRS_LIGHTING), static_cast<DWORD>(FALSE));
    EXPECT_EQ(StageState(0, D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_MODULATE));
    EXPECT_EQ(StageState(0, D3DTSS_ALPHAOP), static_cast<DWORD>(D3DTOP_MODULATE));
    EXPECT_EQ(StageState(0, D3DTSS_ADDRESSU), static_cast<DWORD>(D3DTADDRESS_CLAMP));
    EXPECT_EQ(StageState(0, D3DTSS_ADDRESSV), static_cast<DWORD>(D3DTADDRESS_CLAMP));
    for (D3DTEXTURESTAGESTATETYPE filter : {D3DTSS_MAGFILTER, D3DTSS_MINFILTER, D3DTSS_MIPFILTER})
      EXPECT_EQ(StageState(0, filter), static_cast<DWORD>(D3DTEXF_LINEAR));
    EXPECT_EQ(StageState(1, D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_DISABLE));
    EXPECT_EQ(StageState(1, D3DTSS_ALPHAOP), static_cast<DWORD>(D3DTOP_DISABLE));
    IDirect3DBaseTexture8* texture = nullptr;
    AppState.device->GetTexture(0, &texture);
    EXPECT_EQ(texture, AppState.scroller->texture);
    // GetTexture adds a reference, which this Release balances.
    if (texture) texture->Release();
    DWORD vertexFormat = 0;
    AppState.device->GetVertexShader(&vertexFormat);
    EXPECT_EQ(vertexFormat, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  }
}

TEST_F(FrameCompositionTest, TheClearColourShowsWhereNoEffectDraws) {
  Frame();
  const offline::PresentedFrame frame = offline::LastPresentedFrame();
  ASSERT_NE(frame.pixels, nullptr);
  // Pixels are row-major, 640 per row, so the index is row * 640 + column. The mask drops the
  // alpha byte before comparing with the clear colour.
  EXPECT_EQ(frame.pixels[0 * 640 + 639] & 0xFFFFFF, 0x10101Cu);    // top right
  EXPECT_EQ(frame.pixels[479 * 640 + 639] & 0xFFFFFF, 0x10101Cu);  // bottom right, below the band
}

}  // namespace
