/*
 * Draws the bar after a carriage return, so each redraw overwrites the line before it.
 */
#include "progress_bar.h"

#include <cstdio>
#include <string>

namespace {
constexpr int kBarWidth = 30;
}

void ProgressBar::Update(int framesDone) {
  // The 64-bit product keeps large frame counts from overflowing: with 200 frames, frame 3 gives
  // 300 / 200 = 1%.
  const int percent = static_cast<int>(100LL * framesDone / total_);
  // The last frame is always drawn, even when its percentage has not changed.
  if (percent == shownPercent_ && framesDone != total_) return;
  shownPercent_ = percent;
  const int filled = static_cast<int>(static_cast<long long>(kBarWidth) * framesDone / total_);
  const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '.');
  std::fprintf(stderr, "\r[%s] %d/%d frames %3d%%", bar.c_str(), framesDone, total_, percent);
  std::fflush(stderr);
}

void ProgressBar::Finish() {
  if (shownPercent_ < 0) return;
  std::fputc('\n', stderr);
  shownPercent_ = -1;
}
