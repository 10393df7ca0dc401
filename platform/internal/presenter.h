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

}  // namespace platform::d3d8
