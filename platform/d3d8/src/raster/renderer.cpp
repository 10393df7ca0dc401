#include "renderer.h"

#include <algorithm>

namespace platform::d3d8 {

Renderer::Renderer(int width, int height, bool depthBuffer, RasterSettings settings)
    : width_(width),
      height_(height),
      path_(settings.reference ? RasterPath::Reference : RasterPath::Fast), colour_(static_cast<std::size_t>(width) * height, 0xFF000000u) {
  if (depthBuffer) depth_.assign(static_cast<std::size_t>(width) * height, 1.0f);
}

RenderTarget Renderer::Target() {
  return {colour_.data(), depth_.empty() ? nullptr : depth_.data(), width_, height_};
}

void Renderer::Clear(const std::vector<ClearRect>& rects, bool colour, bool depth, std::uint32_t colourValue,
                     float z) {
  const std::uint32_t pixel = colourValue | 0xFF000000u;
  const auto clear = [&](const ClearRect& r) {
    for (int y = r.y1; y < r.y2; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * width_;
      if (colour) std::fill(colour_.begin() + row + r.x1, colour_.begin() + row + r.x2, pixel);
      if (depth && !depth_.empty()) std::fill(depth_.begin() + row + r.x1, depth_.begin() + row + r.x2, z);
    }
  };
  if (rects.empty()) {
    clear({0, 0, width_, height_});
  } else {
    for (const ClearRect& r : rects) clear(r);
  }
}

void Renderer::Draw(Primitive primitive, const RasterVertex* vertices, int triangles, const DrawState& state) {
  DrawTriangles(primitive, vertices, triangles, state, Target(), kAllRows, path_);
}

void Renderer::Finish() {}

}  // namespace platform::d3d8
