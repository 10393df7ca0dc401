// The offline backend's scripts (set through d3d8_offline.h), as the
// adapter, the device and the resources consult them.
#pragma once

#include <vector>

#include <d3d8.h>
#include <d3d8_offline.h>

#include "offline_backend.h"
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
};

// The scripts; consult them only when internal::Offline().
OfflineScript& Script();

// Raster settings for devices created from now on (both backends).
RasterSettings CurrentRasterSettings();

}  // namespace platform::d3d8
