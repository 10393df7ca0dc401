#include "app_state.h"
#include "galaxy_effect.h"
#include "intro.h"
#include "logo_effect.h"
#include "scroller_effect.h"

void SetInitialFilters() {
  IDirect3DDevice8* device = AppState.device;
  device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
  device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
  device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
}

// The effects set the states they need and restore nothing, so this order
// also fixes the state each one inherits.
void ComposeFrame() {
  IDirect3DDevice8* device = AppState.device;
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClearColour, 1.0f, 0);
  device->BeginScene();
  AppState.galaxy->Render();
  AppState.logo->Render();
  AppState.scroller->Render();
  device->EndScene();
  device->Present(nullptr, nullptr, nullptr, nullptr);
}
