// Offline presentation: the frame sink keeps the last presented frame and
// counts frames; an optional callback sees each one, and an optional filter
// says which frames are wanted at all.
#include <utility>

#include <d3d8_offline.h>

#include "offline_parts.h"
#include "presenter.h"

namespace platform::d3d8 {

namespace {

struct FrameSink {
  std::vector<std::uint32_t> frame;
  std::uint64_t frames = 0;
  offline::FrameCallback callback;
  offline::FrameFilter wanted;
};

FrameSink& Sink() {
  static FrameSink sink;
  return sink;
}

class FrameSinkPresenter final : public Presenter {
 public:
  // Swapping buffers saves copying the frame.
  void Show(std::vector<std::uint32_t>& frame) override {
    FrameSink& sink = Sink();
    sink.frame.resize(frame.size());
    std::swap(sink.frame, frame);
    ++sink.frames;
    if (sink.callback) sink.callback(sink.frame.data(), sink.frames);
  }

  bool WantsNextFrame() const override {
    const FrameSink& sink = Sink();
    return !sink.wanted || sink.wanted(sink.frames);
  }
};

}  // namespace

std::unique_ptr<Presenter> CreateFrameSinkPresenter(int, int) { return std::make_unique<FrameSinkPresenter>(); }

}  // namespace platform::d3d8

namespace offline {

PresentedFrame LastPresentedFrame() {
  const platform::d3d8::FrameSink& sink = platform::d3d8::Sink();
  return {sink.frame.empty() ? nullptr : sink.frame.data(), sink.frames};
}

void SetFrameCallback(FrameCallback callback) { platform::d3d8::Sink().callback = std::move(callback); }

void DrawOnlyFrames(FrameFilter wanted) { platform::d3d8::Sink().wanted = std::move(wanted); }

}  // namespace offline
