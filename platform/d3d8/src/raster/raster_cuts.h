// The fast path's cuts: ways it finds pixels a draw leaves as they are, or
// work it can share, without visiting each pixel (triangle_kernels.h lists
// where each acts). A device takes them with its other raster settings
// (renderer.h): every cut is on unless the offline backend turned it off
// for devices created since (d3d8_offline.h). With any of them off the
// pictures are the same, only slower, which is how the tests tell a wrong
// cut from the others.
#pragma once

namespace platform::d3d8 {

struct RasterCuts {
  bool texelBox = true;     // texel_box_clip.h
  bool levelRuns = true;    // level_runs.h
  bool quadMerging = true;  // quad_merge.h
  bool blankGroups = true;  // blank_groups-inl.h
};

}  // namespace platform::d3d8
