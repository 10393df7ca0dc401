/*
 * Keeps the offline backend's script and the raster settings in function-local statics, so each is
 * built on first use and shared by the whole process. The offline:: functions write them, and the
 * d3d8 side reads them. CurrentRasterSettings hands out a copy, so a change affects only devices
 * created after it.
 */
#include "offline_script.h"

#include <algorithm>
#include <thread>

namespace platform::d3d8 {

namespace {

int DefaultRasterThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency can return 0; clamping yields 1 or 2 threads, so 8 cores gives 2.
  return static_cast<int>(std::clamp(cores, 1u, 2u));
}

RasterSettings& Settings() {
  static RasterSettings settings{DefaultRasterThreads(), RasterPath::Fast, RasterCuts{}};
  return settings;
}

}  // namespace

OfflineScript& Script() {
  static OfflineScript script;
  return script;
}

OfflineScript* OfflineScripts() { return &Script(); }

RasterSettings CurrentRasterSettings() { return Settings(); }

}  // namespace platform::d3d8

namespace offline {

using platform::d3d8::Script;

void ScriptDisplayModes(const std::vector<D3DDISPLAYMODE>& modes) {
  Script().modesScripted = true;
  Script().modes = modes;
}

void ScriptDirect3DCreateFailure() { Script().createFails = true; }

void ScriptDeviceType(D3DFORMAT displayFormat, HRESULT result) {
  Script().deviceTypes.push_back({displayFormat, result});
}

void ScriptDepthCheck(D3DFORMAT displayFormat, D3DFORMAT depthFormat, HRESULT deviceFormatResult,
                      HRESULT depthStencilMatchResult) {
  Script().depthChecks.push_back({displayFormat, depthFormat, deviceFormatResult, depthStencilMatchResult});
}

void ScriptMaxTextureSize(DWORD size) { Script().maxTextureSize = size; }

void ScriptHardwareTransformAndLight(bool available) { Script().hardwareTransformAndLight = available; }

// Padding is rounded down to a multiple of 4 bytes, so 7 becomes 4.
void ScriptTexturePitchPadding(UINT bytes) { Script().pitchPadding = bytes & ~3u; }

const std::vector<CreateDeviceRecord>& CreateDeviceCalls() { return Script().createDeviceCalls; }

// Replaces the whole script with its defaults, which also drops recorded CreateDevice calls and
// armed failures. Raster settings are kept.
void ResetDirect3DScripting() { Script() = platform::d3d8::OfflineScript{}; }

// Requested thread counts outside 1..16 are clamped into that range.
void SetRasterThreads(int threads) { platform::d3d8::Settings().threads = std::clamp(threads, 1, 16); }

void UseRasteriser(Rasteriser rasteriser) {
  using platform::d3d8::RasterPath;
  // Any value other than Reference selects the fast path.
  platform::d3d8::Settings().path = rasteriser == Rasteriser::Reference ? RasterPath::Reference : RasterPath::Fast;
}

void SetRasterCut(RasterCut cut, bool on) {
  platform::d3d8::RasterCuts& cuts = platform::d3d8::Settings().cuts;
  switch (cut) {
    case RasterCut::TexelBox: cuts.texelBox = on; break;
    case RasterCut::LevelRuns: cuts.levelRuns = on; break;
    case RasterCut::QuadMerging: cuts.quadMerging = on; break;
    case RasterCut::BlankGroups: cuts.blankGroups = on; break;
  }
}

}  // namespace offline
