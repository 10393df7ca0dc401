/*
 * Owns the colour, depth and level-run buffers and carries out clears and draws. Without a crew
 * each call reaches the buffers at once. With one, Clear and Draw append to a command list,
 * copying rectangles and vertices, and Finish runs the whole list on every worker over its own row
 * band. It then rebalances the bands from the measured times and empties the lists for the next
 * frame.
 */
#include "renderer.h"

#include <algorithm>
#include <chrono>

namespace platform::d3d8 {

Renderer::Renderer(int width, int height, bool depthBuffer, RasterSettings settings)
    : width_(width),
      height_(height),
      path_(settings.path),
      cuts_(settings.cuts),
      colour_(static_cast<std::size_t>(width) * height, 0xFF000000u) {
  // Depth starts at 1.0.
  if (depthBuffer) depth_.assign(static_cast<std::size_t>(width) * height, 1.0f);
  if (depthBuffer && path_ == RasterPath::Fast && cuts_.levelRuns) {
    // One entry per row, built from {0, width, 1.0f}, the same 1.0 the depth buffer starts at.
    levelRuns_.assign(static_cast<std::size_t>(height), {0, width, 1.0f});
  }
  if (settings.threads > 1) {
    crew_ = std::make_unique<RasterCrew>(settings.threads);
    const int threads = crew_->Threads();
    if (threads == 1) {
      crew_.reset();  // no helper could be made
    } else {
      balancer_ = std::make_unique<RowBalancer>(height, threads);
      // Each worker writes only its own slot, so no locking is needed.
      bandTimes_.assign(static_cast<std::size_t>(threads), 0.0);
    }
  }
}

RenderTarget Renderer::Target() {
  return {colour_.data(), depth_.empty() ? nullptr : depth_.data(), width_, height_,
          levelRuns_.empty() ? nullptr : levelRuns_.data()};
}

void Renderer::ClearRows(const ClearCommand& c, const ClearRect* rects, RowBand rows) {
  // The X byte is always written as 0xFF.
  const std::uint32_t pixel = c.colourValue | 0xFF000000u;
  const ClearRect whole{0, 0, width_, height_};
  // No rectangles: one pass over the whole target.
  const std::size_t count = c.rectCount ? c.rectCount : 1;
  for (std::size_t i = 0; i < count; ++i) {
    const ClearRect& r = c.rectCount ? rects[i] : whole;
    // Clipped to the band so threads never write the same row.
    for (int y = std::max(r.y1, rows.begin); y < std::min(r.y2, rows.end); ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * width_;
      if (c.colour) std::fill(colour_.begin() + row + r.x1, colour_.begin() + row + r.x2, pixel);
      if (c.depth && !depth_.empty()) std::fill(depth_.begin() + row + r.x1, depth_.begin() + row + r.x2, c.z);
      // Level runs are kept in step with every depth clear.
      if (c.depth && !levelRuns_.empty()) levelRuns_[static_cast<std::size_t>(y)].Filled(r.x1, r.x2, c.z);
    }
  }
}

void Renderer::Clear(const std::vector<ClearRect>& rects, bool colour, bool depth, std::uint32_t colourValue,
                     float z) {
  if (!drawing_) return;
  // firstRect is taken before the rectangles are appended, so it indexes this clear's first copy
  // in rects_.
  const ClearCommand clear{rects_.size(), rects.size(), colour, depth, colourValue, z};
  if (!crew_) {
    ClearRows(clear, rects.data(), kAllRows);
    return;
  }
  rects_.insert(rects_.end(), rects.begin(), rects.end());
  commands_.push_back({true, clears_.size()});
  clears_.push_back(clear);
}

void Renderer::Draw(Primitive primitive, const RasterVertex* vertices, int triangles, const DrawState& state) {
  if (!drawing_) return;
  if (!crew_) {
    DrawTriangles(primitive, vertices, triangles, state, Target(), kAllRows, path_, cuts_);
    return;
  }
  commands_.push_back({false, draws_.size()});
  draws_.push_back({primitive, vertices_.size(), triangles, state});
  // The caller's vertices need not outlive the call.
  vertices_.insert(vertices_.end(), vertices, vertices + VertexCount(primitive, triangles));
}

void Renderer::RunRecorded(RowBand rows) {
  const RenderTarget target = Target();
  for (const Command& command : commands_) {
    if (command.isClear) {
      const ClearCommand& clear = clears_[command.index];
      ClearRows(clear, rects_.data() + clear.firstRect, rows);
    } else {
      const DrawCommand& draw = draws_[command.index];
      DrawTriangles(draw.primitive, vertices_.data() + draw.firstVertex, draw.triangles, draw.state, target, rows,
                    path_, cuts_);
    }
  }
}

void Renderer::Finish() {
  // Without a crew nothing is ever recorded, so crew_ is never used null.
  if (commands_.empty()) return;
  crew_->Run([this](int worker) {
    const auto start = std::chrono::steady_clock::now();
    RunRecorded(balancer_->Band(worker));
    bandTimes_[worker] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  });
  // The new bands take effect from the next Finish.
  balancer_->Rebalance(bandTimes_);
  commands_.clear();
  clears_.clear();
  rects_.clear();
  draws_.clear();
  vertices_.clear();
}

}  // namespace platform::d3d8
