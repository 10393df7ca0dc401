// live_picture_probe PROGRAM [SECONDS]
//
// Starts PROGRAM (the live intro) on $DISPLAY, with this process's
// environment, and measures what a person waits for and what the running
// intro costs the machine:
//   first_picture_ms  from starting the process to the first non-black
//                     pixel of the picture on the root window
//   cpu_percent       its user+system time over SECONDS (10) of running,
//                     as a share of one core
//   rss_mb, hwm_mb    its resident memory at the end, and the peak
// printed as one line of name=value pairs, then ends it with SIGTERM.
// The screen must be black before it starts (Xvfb -br).
//
// The probed area is a small strip at the picture's top-right corner. The
// intro's first frame already draws there: its background is a dark
// blue-grey (0x10101C) where no effect draws, so the strip turns non-black
// with the first frame shown, whichever effect opens; a whole-screen grab
// every 2 ms would load the X server more than the program under test.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

double Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void SleepUntil(double when) {
  timespec deadline;
  deadline.tv_sec = static_cast<time_t>(when);
  deadline.tv_nsec = static_cast<long>((when - double(deadline.tv_sec)) * 1e9);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

bool AnyNonBlack(Display* display, int x, int y, int width, int height) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
  if (!image) return false;
  bool found = false;
  for (int row = 0; row < height && !found; ++row)
    for (int column = 0; column < width && !found; ++column) found = (XGetPixel(image, column, row) & 0xFFFFFF) != 0;
  XDestroyImage(image);
  return found;
}

// utime + stime of `pid`, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  // Fields after "(name)": state is the 3rd field, utime the 14th.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int number = 3; fields >> field; ++number) {
    if (number == 14) utime = std::stoull(field);
    if (number == 15) {
      stime = std::stoull(field);
      break;
    }
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// A "Vm...:  N kB" line of /proc/PID/status, in MB.
double StatusMegabytes(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  return -1.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [SECONDS]\n", argv[0]);
    return 2;
  }
  const double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "live_picture_probe: cannot open the display\n");
    return 1;
  }
  // The picture as SDL's logical size places it: 640 x 480 scaled by the
  // smaller ratio, centred.
  const int screenWidth = DisplayWidth(display, DefaultScreen(display));
  const int screenHeight = DisplayHeight(display, DefaultScreen(display));
  const double scale = std::min(screenWidth / 640.0, screenHeight / 480.0);
  const int pictureWidth = static_cast<int>(640 * scale);
  const int pictureLeft = (screenWidth - pictureWidth) / 2;
  const int pictureTop = (screenHeight - static_cast<int>(480 * scale)) / 2;
  const int stripWidth = 32, stripHeight = 4;
  const int stripLeft = pictureLeft + pictureWidth - stripWidth - 8, stripTop = pictureTop + 2;
  if (AnyNonBlack(display, stripLeft, stripTop, stripWidth, stripHeight)) {
    std::fprintf(stderr, "live_picture_probe: the screen is not black before the start\n");
    return 1;
  }

  const double start = Now();
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[1], &argv[1]);
    _exit(127);
  }
  double firstPicture = -1.0;
  for (double poll = start; Now() - start < 10.0; poll += 0.002) {
    if (AnyNonBlack(display, stripLeft, stripTop, stripWidth, stripHeight)) {
      firstPicture = Now() - start;
      break;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) break;
    SleepUntil(poll + 0.002);
  }
  int status = 0;
  if (firstPicture < 0) {
    std::fprintf(stderr, "live_picture_probe: no picture within 10 s\n");
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    return 1;
  }

  const double cpuBefore = CpuSeconds(pid), runStart = Now();
  SleepUntil(runStart + seconds);
  const double cpu = (CpuSeconds(pid) - cpuBefore) / (Now() - runStart);
  const double rss = StatusMegabytes(pid, "VmRSS"), hwm = StatusMegabytes(pid, "VmHWM");
  kill(pid, SIGTERM);
  waitpid(pid, &status, 0);
  XCloseDisplay(display);
  std::printf("first_picture_ms=%.0f cpu_percent=%.1f rss_mb=%.1f hwm_mb=%.1f\n", firstPicture * 1000.0, cpu * 100.0,
              rss, hwm);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
