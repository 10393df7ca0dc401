// The device's drawing engine: owns the back buffer and the depth buffer
// and carries out clears and draws in the order given.
//
// With one thread every call draws at once. With more, clears and draws
// are recorded (a draw's vertices copied) and carried out together by the
// crew at Finish, each thread on its own band of rows; textures a recorded
// draw samples must stay unchanged until then (the device sees to that).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "draw_triangles.h"
#include "level_runs.h"
#include "raster_crew.h"
#include "raster_cuts.h"
#include "raster_types.h"
#include "row_balancer.h"

namespace platform::d3d8 {

// How a device draws: on how many threads, on which path, and on the fast
// one with which cuts.
struct RasterSettings {
  int threads;
  RasterPath path;
  RasterCuts cuts;
};

struct ClearRect {
  int x1, y1, x2, y2;  // pixels [x1, x2) x [y1, y2), within the target
};

class Renderer {
 public:
  Renderer(int width, int height, bool depthBuffer, RasterSettings settings);

  // No rectangles: the whole target.
  void Clear(const std::vector<ClearRect>& rects, bool colour, bool depth, std::uint32_t colourValue, float z);
  void Draw(Primitive primitive, const RasterVertex* vertices, int triangles, const DrawState& state);
  // Every clear and draw given so far has reached the buffers.
  void Finish();
  // While false, clears and draws are dropped: nobody looks at the frame.
  void SetDrawing(bool drawing) { drawing_ = drawing; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool HasDepthBuffer() const { return !depth_.empty(); }
  // The back buffer; call Finish first. Present may swap it with the
  // frame sink's buffer of the same size.
  std::vector<std::uint32_t>& ColourBuffer() { return colour_; }

 private:
  struct ClearCommand {
    std::size_t firstRect, rectCount;
    bool colour, depth;
    std::uint32_t colourValue;
    float z;
  };
  struct DrawCommand {
    Primitive primitive;
    std::size_t firstVertex;
    int triangles;
    DrawState state;
  };
  struct Command {
    bool isClear;
    std::size_t index;  // into clears_ or draws_
  };

  RenderTarget Target();
  void ClearRows(const ClearCommand& clear, const ClearRect* rects, RowBand rows);
  void RunRecorded(RowBand rows);

  int width_;
  int height_;
  RasterPath path_;
  RasterCuts cuts_;
  bool drawing_ = true;
  std::vector<std::uint32_t> colour_;
  std::vector<float> depth_;
  std::vector<LevelRun> levelRuns_;  // fast path with a depth buffer and the level-run cut only
  std::unique_ptr<RasterCrew> crew_;  // null: draw at once
  std::unique_ptr<RowBalancer> balancer_;
  std::vector<double> bandTimes_;
  std::vector<Command> commands_;
  std::vector<ClearCommand> clears_;
  std::vector<ClearRect> rects_;
  std::vector<DrawCommand> draws_;
  std::vector<RasterVertex> vertices_;
};

}  // namespace platform::d3d8
