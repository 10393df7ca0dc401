// The threads that draw a frame together: the calling thread and
// `threads - 1` helpers, each given its own share of the rows (RowShare),
// so no two ever touch the same pixel and the picture does not depend on
// how many there are.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "raster_types.h"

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
  void Run(const std::function<void(RowShare)>& job);

 private:
  void Help(int worker);

  const int threads_;
  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  const std::function<void(RowShare)>* job_ = nullptr;
  std::atomic<unsigned> generation_{0};
  std::atomic<int> unfinished_{0};
  bool stopping_ = false;
};

}  // namespace platform::d3d8
