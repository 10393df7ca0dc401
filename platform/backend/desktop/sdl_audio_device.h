// An SDL2 audio device whose calls never hold the caller longer than a
// deadline. A sound server that stops answering (stopped, hung, on a
// network gone away) blocks SDL's calls into it for as long as it sleeps:
// opening waits for its reply, closing joins SDL's audio thread, which
// waits for room in the server's buffer. So every call runs on a keeper
// thread of the device's own, and the caller waits only so long. A device
// that misses a deadline is given up for good: its keeper finishes the work
// queued, closing included, whenever the server wakes, or never; the
// caller goes on without sound either way.
#pragma once

#include <SDL.h>

#include <chrono>
#include <memory>

namespace player {

class SdlAudioDevice {
 public:
  // Opens the default device for `wanted` (SDL converts to whatever the
  // device really does); `keepAlive` is what wanted.userdata points into,
  // held until SDL's audio thread can no longer call back. Null when SDL
  // cannot open it, does not answer within `deadline`, or no thread can be
  // made to ask it.
  static std::unique_ptr<SdlAudioDevice> Open(const SDL_AudioSpec& wanted, std::shared_ptr<void> keepAlive,
                                              std::chrono::milliseconds deadline);
  // Closes it, waiting for SDL at most the close deadline.
  ~SdlAudioDevice();
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // Pauses or resumes the device's callbacks; false when SDL did not
  // answer in time.
  bool Pause(bool paused);

  // How long closing may take: what is left of a user's patience for a
  // program asked to end, after the rest of shutdown.
  static constexpr std::chrono::milliseconds kCloseDeadline{1000};

  struct Keeper;

 private:
  explicit SdlAudioDevice(std::shared_ptr<Keeper> keeper) : keeper_(std::move(keeper)) {}
  std::shared_ptr<Keeper> keeper_;
};

}  // namespace player
