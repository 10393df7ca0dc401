/*
 * Chooses a 640 x 480 full-screen display mode and creates the Direct3D 8 device on it.
 * CollectCandidates enumerates the adapter's modes and keeps those that pass PassesModeTests, in a
 * list sorted by a packed key. CreateDisplayDevice tries CreateDeviceFor on each candidate in turn
 * and frees the list before it returns or shuts down.
 */
#include "app_state.h"
#include "intro.h"
#include "runtime.h"

namespace {

// One display mode that can carry the intro, kept in a list sorted by key.
struct ModeCandidate {
  D3DDISPLAYMODE mode;
  DWORD behaviour;
  // Bit 31: software vertex processing; bits 16-30: 26 - Format, so higher
  // format codes (the 16-bit modes) come first; bits 8-15: refresh rate,
  // lowest (0, the default) first; bits 0-7: the depth format code.
  DWORD key;
  D3DFORMAT depthFormat;
  ModeCandidate* next;
};

bool PassesModeTests(IDirect3D8* direct3d, const D3DDISPLAYMODE& mode, DWORD* behaviour,
                     D3DFORMAT* depthFormat) {
  if (mode.Width != 640 || mode.Height != 480) return false;
  // Only formats from R8G8B8 to A4R4G4B4 pass, which keeps 26 - Format in the key between 0 and 6.
  if (mode.Format < D3DFMT_R8G8B8 || mode.Format > D3DFMT_A4R4G4B4) return false;
  if (direct3d->CheckDeviceType(0, D3DDEVTYPE_HAL, mode.Format, mode.Format, FALSE) != D3D_OK) return false;
  D3DCAPS8 caps = {};
  // The caps come from the HAL device of adapter 0, whatever the mode. Hardware vertex processing
  // is chosen whenever the device reports transform and lighting.
  direct3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps);
  *behaviour = (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) ? D3DCREATE_HARDWARE_VERTEXPROCESSING
                                                                : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  if (ChooseDepthFormat(mode.Format, depthFormat) != 0) return false;
  // A refresh rate above 255 would overflow the key's 8-bit refresh field.
  return mode.RefreshRate <= 255;
}

// Inserts in front of the first candidate whose key is equal or greater, so
// of two equal keys the mode enumerated later is tried first.
void InsertByKey(ModeCandidate** head, ModeCandidate* candidate) {
  ModeCandidate** link = head;
  while (*link && (*link)->key < candidate->key) link = &(*link)->next;
  candidate->next = *link;
  *link = candidate;
}

ModeCandidate* CollectCandidates(IDirect3D8* direct3d, UINT modeCount) {
  ModeCandidate* head = nullptr;
  for (UINT i = 0; i < modeCount; ++i) {
    D3DDISPLAYMODE mode = {};
    direct3d->EnumAdapterModes(0, i, &mode);
    DWORD behaviour = 0;
    D3DFORMAT depthFormat = D3DFMT_UNKNOWN;
    if (!PassesModeTests(direct3d, mode, &behaviour, &depthFormat)) continue;

    auto* candidate = static_cast<ModeCandidate*>(AllocateBlock(sizeof(ModeCandidate)));
    candidate->mode = mode;
    candidate->behaviour = behaviour;
    // For example, a hardware R5G6B5 mode (23) at 60 Hz with D16 (80) gives (3 << 16) | (60 << 8)
    // | 80 = 0x33C50.
    candidate->key = ((behaviour == D3DCREATE_SOFTWARE_VERTEXPROCESSING ? 1u : 0u) << 31) |
                     ((26u - mode.Format) << 16) | (mode.RefreshRate << 8) | depthFormat;
    candidate->depthFormat = depthFormat;
    InsertByKey(&head, candidate);
  }
  return head;
}

void ReleaseCandidates(ModeCandidate* head) {
  while (head) {
    ModeCandidate* next = head->next;
    ReleaseBlock(head);
    head = next;
  }
}

bool CreateDeviceFor(const ModeCandidate& candidate) {
  D3DPRESENT_PARAMETERS parameters = {};
  parameters.BackBufferWidth = 640;
  parameters.BackBufferHeight = 480;
  parameters.BackBufferFormat = candidate.mode.Format;
  parameters.BackBufferCount = 0;
  parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parameters.hDeviceWindow = nullptr;
  parameters.Windowed = FALSE;
  parameters.EnableAutoDepthStencil = TRUE;
  parameters.AutoDepthStencilFormat = candidate.depthFormat;
  parameters.Flags = 0;
  // The mode's own rate is used, so a candidate with rate 0 gets the adapter's default.
  parameters.FullScreen_RefreshRateInHz = candidate.mode.RefreshRate;
  parameters.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
  return AppState.direct3d->CreateDevice(0, D3DDEVTYPE_HAL, AppState.window, candidate.behaviour, &parameters,
                                         &AppState.device) == D3D_OK;
}

}  // namespace

int ChooseDepthFormat(D3DFORMAT displayFormat, D3DFORMAT* depthFormat) {
  static const D3DFORMAT kPreference[] = {D3DFMT_D32, D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D24X4S4};
  IDirect3D8* direct3d = AppState.direct3d;
  for (D3DFORMAT candidate : kPreference) {
    // A depth format has to be usable as a depth-stencil surface and also match the display
    // format; the first that passes both checks is taken.
    if (direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, displayFormat, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                    candidate) == D3D_OK &&
        direct3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, displayFormat, displayFormat, candidate) == D3D_OK) {
      *depthFormat = candidate;
      return 0;
    }
  }
  return -1;
}

void CreateDisplayDevice() {
  AppState.direct3d = Direct3DCreate8(D3D_SDK_VERSION);
  // Shutdown does not return, so the code below always has a Direct3D object.
  if (!AppState.direct3d) Shutdown("DirectX 8 needed");

  const UINT modeCount = AppState.direct3d->GetAdapterModeCount(0);
  if (modeCount == 0) Shutdown("No valid video mode found");

  ModeCandidate* candidates = CollectCandidates(AppState.direct3d, modeCount);
  if (!candidates) Shutdown("No valid video mode found");

  // Candidates are tried in key order: hardware vertex processing before software, 16-bit formats
  // before 32-bit ones, and the default refresh rate before explicit rates.
  for (const ModeCandidate* candidate = candidates; candidate; candidate = candidate->next) {
    if (CreateDeviceFor(*candidate)) {
      ReleaseCandidates(candidates);
      return;
    }
  }
  ReleaseCandidates(candidates);
  Shutdown("No valid video mode found");
}
