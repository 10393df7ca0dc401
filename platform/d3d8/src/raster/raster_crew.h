// The threads that draw a frame together: the calling thread and up to
// `threads - 1` helpers, as many as the system gives (a single thread
// draws without a crew). The caller gives each its own band of rows (row_balancer.h), so
// no two ever touch the same pixel and the picture does not depend on how
// many there are.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::d3d8 {

class RasterCrew {
 public:
  explicit RasterCrew(int threads);
  ~RasterCrew();
  RasterCrew(const RasterCrew&) = delete;
  RasterCrew& operator=(const RasterCrew&) = delete;

  int Threads() const { return threads_; }
  // Runs job(share) once for every share, the calling thread taking share
  // 0, and returns when all are done.
  void Run(const std::function<void(int)>& job);

 private:
  void Help(int worker);

  int threads_;
  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  const std::function<void(int)>* job_ = nullptr;
  std::atomic<unsigned> generation_{0};
  std::atomic<int> unfinished_{0};
  bool stopping_ = false;
};

}  // namespace platform::d3d8
