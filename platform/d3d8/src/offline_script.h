// The offline backend's scripts (set through d3d8_offline.h), as the
// adapter, the device and the resources consult them.
#pragma once

#include <vector>

#include <d3d8.h>
#include <d3d8_offline.h>

#include "backend_parts.h"
#include "raster/renderer.h"

namespace platform::d3d8 {

struct DepthCheckAnswer {
  D3DFORMAT display;
  D3DFORMAT depth;
  HRESULT deviceFormat;
  HRESULT match;
};

struct DeviceTypeAnswer {
  D3DFORMAT display;
  HRESULT result;
};

constexpr DWORD kMaxTextureSize = 2048;

// Calls first .. first + count - 1 of one kind, counted from the arming,
// fail with `result`.
struct FailurePlan {
  int first = 0;  // 0: nothing armed
  int count = 0;
  HRESULT result = D3D_OK;
  int callsSinceArming = 0;
};

constexpr int kScriptedCallKinds = static_cast<int>(offline::Call::TextureGetSurfaceLevel) + 1;

struct OfflineScript {
  bool modesScripted = false;
  std::vector<D3DDISPLAYMODE> modes;
  bool createFails = false;
  std::vector<DeviceTypeAnswer> deviceTypes;
  std::vector<DepthCheckAnswer> depthChecks;
  DWORD maxTextureSize = kMaxTextureSize;
  bool hardwareTransformAndLight = true;
  UINT pitchPadding = 0;
  std::vector<offline::CreateDeviceRecord> createDeviceCalls;
  FailurePlan failures[kScriptedCallKinds];
};

// The scripts as the offline controls set them. The adapter and the device
// read them through internal::ScriptedFaults(), which has them only on the
// backend that brings them (the offline one).
OfflineScript& Script();

// Raster settings for devices created from now on (every backend).
RasterSettings CurrentRasterSettings();

}  // namespace platform::d3d8
