#include "sdl_audio_device.h"

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace player {

// The keeper thread and what it shares with its callers. The thread holds
// it too, so a keeper left behind never reaches freed memory.
struct SdlAudioDevice::Keeper {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::function<void()>> queued;
  unsigned long done = 0;  // calls finished, in order of queuing
  unsigned long posted = 0;
  bool closing = false;    // the last call is queued
  bool givenUp = false;    // a call missed its deadline
  SDL_AudioDeviceID device = 0;
  bool subsystemUp = false;
  std::string openError;  // SDL's, which it keeps per thread
  std::shared_ptr<void> keepAlive;

  void Run() {
    for (;;) {
      std::function<void()> call;
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return !queued.empty(); });
        call = std::move(queued.front());
        queued.pop_front();
      }
      call();
      std::lock_guard<std::mutex> lock(mutex);
      ++done;
      changed.notify_all();
      if (closing && queued.empty()) break;
    }
    // SDL keeps an error message per thread, which only this frees for a
    // thread SDL did not make.
    SDL_TLSCleanup();
  }

  // Queues `call` and waits up to `deadline` for it: false when it did not
  // finish in time, or an earlier call never did.
  bool Call(std::function<void()> call, std::chrono::milliseconds deadline, bool last = false) {
    std::unique_lock<std::mutex> lock(mutex);
    queued.push_back(std::move(call));
    closing = closing || last;
    const unsigned long ticket = ++posted;
    changed.notify_all();
    if (givenUp) return false;
    if (!changed.wait_for(lock, deadline, [&] { return done >= ticket; })) givenUp = true;
    return !givenUp;
  }

  void OpenNow(SDL_AudioSpec wanted) {
    // Counted by SDL: this pairs with the SDL_QuitSubSystem in CloseNow and
    // leaves any other user of the audio subsystem alone.
    subsystemUp = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // No changes allowed: SDL converts to whatever the device really does.
    if (subsystemUp) device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) openError = SDL_GetError();
  }

  void CloseNow() {
    if (device != 0) SDL_CloseAudioDevice(device);
    if (subsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device = 0;
    subsystemUp = false;
    keepAlive.reset();
  }
};

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(const SDL_AudioSpec& wanted, std::shared_ptr<void> keepAlive,
                                                     std::chrono::milliseconds deadline) {
  auto keeper = std::make_shared<Keeper>();
  keeper->keepAlive = std::move(keepAlive);
  try {
    std::thread([keeper] { keeper->Run(); }).detach();
  } catch (const std::system_error& error) {
    // A limit on processes or on memory: no thread, no sound.
    std::fprintf(stderr, "%s: no thread to open the sound device in: %s\n", program_invocation_short_name,
                 error.code().message().c_str());
    return nullptr;
  }
  const bool answered = keeper->Call([keeper, wanted] { keeper->OpenNow(wanted); }, deadline);
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(keeper));
  if (answered && keeper->device != 0) return device;
  // The box that follows says only that there is no sound; this says why.
  if (!answered)
    std::fprintf(stderr, "%s: the sound server did not answer within %lld ms\n", program_invocation_short_name,
                 static_cast<long long>(deadline.count()));
  else
    std::fprintf(stderr, "%s: cannot open the sound device: %s\n", program_invocation_short_name,
                 keeper->openError.c_str());
  return nullptr;  // the destructor queues the close behind the open
}

SdlAudioDevice::~SdlAudioDevice() {
  Keeper* keeper = keeper_.get();
  keeper->Call([keeper] { keeper->CloseNow(); }, kCloseDeadline, /*last=*/true);
}

bool SdlAudioDevice::Pause(bool paused) {
  Keeper* keeper = keeper_.get();
  return keeper->Call([keeper, paused] { SDL_PauseAudioDevice(keeper->device, paused ? 1 : 0); }, kCloseDeadline);
}

}  // namespace player
