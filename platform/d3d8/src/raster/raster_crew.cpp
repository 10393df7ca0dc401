#include "raster_crew.h"

#include <chrono>
#include <system_error>

namespace platform::d3d8 {

namespace {
// A helper that has just finished keeps looking for the next frame's work
// this long before it sleeps: frames drawn back to back then start without
// a wake-up's delay, while an idle program costs nothing.
constexpr auto kSpinBeforeSleep = std::chrono::microseconds(300);
}  // namespace

RasterCrew::RasterCrew(int threads) {
  // Helpers the system will not give (a limit on processes or on memory)
  // are done without: the picture does not depend on how many draw it.
  for (int worker = 1; worker < threads; ++worker) {
    try {
      helpers_.emplace_back([this, worker] { Help(worker); });
    } catch (const std::system_error&) {
      break;
    }
  }
  threads_ = static_cast<int>(helpers_.size()) + 1;
}

RasterCrew::~RasterCrew() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

void RasterCrew::Run(const std::function<void(int)>& job) {
  const int workers = Threads();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = &job;
    unfinished_.store(workers - 1, std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_release);
  }
  wake_.notify_all();
  job(0);
  while (unfinished_.load(std::memory_order_acquire) != 0) std::this_thread::yield();
}

void RasterCrew::Help(int worker) {
  unsigned seen = 0;
  for (;;) {
    const auto spinUntil = std::chrono::steady_clock::now() + kSpinBeforeSleep;
    while (generation_.load(std::memory_order_acquire) == seen && std::chrono::steady_clock::now() < spinUntil) {
      std::this_thread::yield();
    }
    const std::function<void(int)>* job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || generation_.load(std::memory_order_relaxed) != seen; });
      if (stopping_) return;
      seen = generation_.load(std::memory_order_relaxed);
      job = job_;
    }
    (*job)(worker);
    unfinished_.fetch_sub(1, std::memory_order_acq_rel);
  }
}

}  // namespace platform::d3d8
