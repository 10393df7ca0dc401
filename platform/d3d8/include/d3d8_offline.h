// Controls of the offline backend of d3d8.h, for tests and the capture
// tool (after platform::SelectBackend(platform::Backend::Offline)).
//
// Scripts change what the adapter reports and make chosen calls fail, so
// every failure path of display mode selection, device creation and
// resource creation can run. Nothing here has any effect on the live
// backend, except the rasteriser's settings at the end.
//
// The frame sink receives every presented frame: 640 x 480 X8R8G8B8 words
// (0xXXRRGGBB, rows top first, 640 words a row), valid until the next
// Present. All calls are for the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <d3d8.h>

namespace offline {

// --- The adapter --------------------------------------------------------
// Replaces the adapter's mode list (an empty list: no display).
void ScriptDisplayModes(const std::vector<D3DDISPLAYMODE>& modes);
// Direct3DCreate8 gives no object.
void ScriptDirect3DCreateFailure();
// CheckDeviceType's answer for a display format of the mode list.
void ScriptDeviceType(D3DFORMAT displayFormat, HRESULT result);
// The answers of CheckDeviceFormat (as a depth-stencil surface) and of
// CheckDepthStencilMatch for one pair of display and depth format. An
// accepted pair (D3D_OK for both) can also be used by CreateDevice.
void ScriptDepthCheck(D3DFORMAT displayFormat, D3DFORMAT depthFormat, HRESULT deviceFormatResult,
                      HRESULT depthStencilMatchResult);
// Capabilities: MaxTextureWidth and MaxTextureHeight (2048 by default);
// with `available` false, DevCaps lacks D3DDEVCAPS_HWTRANSFORMANDLIGHT and
// CreateDevice refuses hardware vertex processing.
void ScriptMaxTextureSize(DWORD size);
void ScriptHardwareTransformAndLight(bool available);
// Textures created from now on get rows `bytes` (a multiple of 4) longer
// than their texels need, as some drivers pad them.
void ScriptTexturePitchPadding(UINT bytes);

// --- Failing calls ----------------------------------------------------------
enum class Call {
  CreateDevice,
  CreateTexture,
  CreateVertexBuffer,
  VertexBufferLock,
  TextureLockRect,
  TextureUnlockRect,
  TextureGetSurfaceLevel,
};
// Counting from this arming, calls nth .. nth + count - 1 (1 is the next
// call) fail with `result`: D3D_OK is never given, any other value is, a
// positive one included. The failed call creates or locks nothing.
void ScriptFailure(Call call, int nth, int count = 1, HRESULT result = D3DERR_NOTAVAILABLE);

// --- What was asked -------------------------------------------------------
struct CreateDeviceRecord {
  UINT adapter;
  D3DDEVTYPE deviceType;
  HWND focusWindow;
  DWORD behaviour;
  D3DPRESENT_PARAMETERS parameters;  // mode, format, rate, depth format
  HRESULT result;
};
// Every CreateDevice call since the last reset, in order.
const std::vector<CreateDeviceRecord>& CreateDeviceCalls();

// Forgets every script, pending failure and record.
void ResetDirect3DScripting();

// --- The frame sink -------------------------------------------------------
struct PresentedFrame {
  const std::uint32_t* pixels;  // null before the first Present
  std::uint64_t number;         // frames presented so far
};
PresentedFrame LastPresentedFrame();
// Called by every Present with the frame just shown (e.g. to write a PNG).
using FrameCallback = std::function<void(const std::uint32_t* pixels, std::uint64_t number)>;
void SetFrameCallback(FrameCallback callback);

// Frames nobody looks at can go undrawn, which saves their rasterising.
// As each frame begins (when a device is made, and at every Present),
// `wanted` is asked about it by its number: the frames presented before
// it. A frame turned down has its clears and draws checked and answered as
// usual but not carried out, while textures and vertex buffers change as
// told; Present still counts it, moves the clock and calls the frame
// callback, with a picture that means nothing. A program that clears the
// whole target and depth buffer at the start of every frame, as the intro
// does, thus draws each wanted frame as if every frame had been drawn.
// An empty function, the default, wants every frame.
using FrameFilter = std::function<bool(std::uint64_t frame)>;
void DrawOnlyFrames(FrameFilter wanted);

// The device's back buffer as drawn so far (every pending draw finished),
// without presenting it.
std::vector<std::uint32_t> ReadBackBuffer(IDirect3DDevice8* device);

// --- The rasteriser ---------------------------------------------------------
// For devices created from now on: how many threads draw (1 to 16; 1
// draws on the calling thread; the default is one per core, at most 2),
// and which rasteriser: the fast one (SIMD kernels) or the plain
// reference. Both give the same pictures.
enum class Rasteriser { Fast, Reference };
void SetRasterThreads(int threads);
void UseRasteriser(Rasteriser rasteriser);

// The instruction sets the device's SIMD code (the fast rasteriser, the
// live window's scaling) was built for that this processor has, best
// first, by name ("AVX3" is AVX-512; "SCALAR" has no vectors and draws
// with the generic kernel). The best is used unless UseSimdTarget names
// another, for every draw and every scaled frame from then on; an empty
// name or one not listed returns to the best.
std::vector<std::string> SimdTargets();
void UseSimdTarget(const std::string& name);

// The fast rasteriser's cuts, each a way of leaving alone pixels a draw
// would not change, or of sharing work between triangles:
//   TexelBox: textured spans that add or alpha-blend are cut to the pixels
//     whose samples can reach the texture's non-zero box and its diagonal
//     bands;
//   LevelRuns: spans at a level depth are cut where the depth test is
//     known to fail;
//   QuadMerging: two triangles that make a convex quad are walked as one;
//   BlankGroups: groups of pixels whose filtered texels are all blank in
//     what the blending needs are left without filtering.
// All are on; for devices created from now on one can be turned off, which
// gives the same pictures more slowly: with it off, the fast-vs-reference
// tests hold the others without it.
enum class RasterCut { TexelBox, LevelRuns, QuadMerging, BlankGroups };
void SetRasterCut(RasterCut cut, bool on);

}  // namespace offline
