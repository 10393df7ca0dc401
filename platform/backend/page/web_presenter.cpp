// Presentation on the page: the frame goes to the canvas, which the page
// scales to fill the window with its aspect kept; then the program waits
// for the browser's next animation frame, as the desktop waits for
// vertical sync.
#include <cstdint>
#include <memory>
#include <vector>

#include "page_calls.h"
#include "page_parts.h"
#include "presenter.h"

namespace platform::d3d8 {

namespace {

class CanvasPresenter final : public Presenter {
 public:
  CanvasPresenter(int width, int height)
      : width_(width), height_(height), rgba_(static_cast<std::size_t>(width) * height) {}

  void Show(std::vector<std::uint32_t>& frame) override {
    // X8R8G8B8 words (bytes B, G, R, X) to the canvas's R, G, B, A bytes,
    // opaque.
    for (std::size_t i = 0; i < rgba_.size(); ++i) {
      const std::uint32_t pixel = frame[i];
      rgba_[i] = ((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16) | 0xFF000000u;
    }
    web::PutCanvasPicture(reinterpret_cast<const std::uint8_t*>(rgba_.data()), width_, height_);
    web::WaitForAnimationFrame();
  }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> rgba_;
};

}  // namespace

std::unique_ptr<Presenter> CreateCanvasPresenter(int width, int height) {
  return std::make_unique<CanvasPresenter>(width, height);
}

}  // namespace platform::d3d8
