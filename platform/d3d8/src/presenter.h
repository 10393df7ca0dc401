// Where Present sends the back buffer: the SDL2 window (live) or the frame
// sink (offline).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "offline_backend.h"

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

// The live window's presenter, waiting for vertical sync; one that shows
// nothing when there is no window; null when the window takes no renderer.
std::unique_ptr<Presenter> CreateLivePresenter(int width, int height);
std::unique_ptr<Presenter> CreateOfflinePresenter();

// A new device's presenter, for the backend the process picked.
inline std::unique_ptr<Presenter> CreatePresenter(int width, int height) {
  return internal::Offline() ? CreateOfflinePresenter() : CreateLivePresenter(width, height);
}

}  // namespace platform::d3d8
