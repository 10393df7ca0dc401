#include "raster_cuts.h"

#include <d3d8_offline.h>

namespace platform::d3d8 {
namespace {

// Read as each device is made; set by the offline controls on the main
// thread only.
RasterCuts& NewDeviceCuts() {
  static RasterCuts cuts;
  return cuts;
}

}  // namespace

RasterCuts CutsForNewDevices() { return NewDeviceCuts(); }

}  // namespace platform::d3d8

namespace offline {

void SetRasterCut(RasterCut cut, bool on) {
  platform::d3d8::RasterCuts& cuts = platform::d3d8::NewDeviceCuts();
  switch (cut) {
    case RasterCut::TexelBox: cuts.texelBox = on; break;
    case RasterCut::LevelRuns: cuts.levelRuns = on; break;
    case RasterCut::QuadMerging: cuts.quadMerging = on; break;
    case RasterCut::BlankGroups: cuts.blankGroups = on; break;
  }
}

}  // namespace offline
