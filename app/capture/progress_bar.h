// One updating line on stderr: a bar, frames done of the total and the
// percentage. It is redrawn only when the percentage moves (or at the end),
// so a log that keeps every redraw stays short.
#pragma once

class ProgressBar {
 public:
  explicit ProgressBar(int totalFrames) : total_(totalFrames) {}
  void Update(int framesDone);
  // Ends the line, once something was drawn.
  void Finish();

 private:
  int total_;
  int shownPercent_ = -1;
};
