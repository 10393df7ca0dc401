// Shared inside the platform layer: where Present sends the back buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::d3d8 {

class Presenter {
 public:
  // Gives back whatever showing frames took.
  virtual ~Presenter() = default;
  // Shows a finished frame of X8R8G8B8 words. May swap `frame` with another
  // buffer of the same size: after Present the back buffer's contents are
  // undefined, as with D3DSWAPEFFECT_DISCARD.
  virtual void Show(std::vector<std::uint32_t>& frame) = 0;
  // Whether anyone will look at the frame about to be drawn; the device
  // leaves unwanted frames undrawn (offline::DrawOnlyFrames).
  virtual bool WantsNextFrame() const { return true; }
};

// The backends' presenters (platform/backend/ says which build has which).
// The desktop window's, waiting for vertical sync: one that shows nothing
// when there is no window; null when the window takes no renderer.
std::unique_ptr<Presenter> CreateDesktopPresenter(int width, int height);
// The page's canvas, waiting for the browser's next animation frame.
std::unique_ptr<Presenter> CreateCanvasPresenter(int width, int height);
// The frame sink (d3d8_offline.h).
std::unique_ptr<Presenter> CreateFrameSinkPresenter(int width, int height);

}  // namespace platform::d3d8
