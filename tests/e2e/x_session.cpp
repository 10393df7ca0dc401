/*
 * Gives the end-to-end tests a private X server and one Xlib connection to it. A constructor
 * starts Xvfb (with a font directory it makes) or Xephyr inside another session, learns the
 * display number through a pipe, and Connect opens the display. Every query then goes through that
 * one connection. The destructor closes it, terminates and reaps the server, and removes the font
 * directory. Window lookups walk the whole tree from the root, and pixel reads turn the server's
 * pixel layout into 0x00RRGGBB.
 */
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "child_process.h"

// The test process's own environment, copied whole into Xvfb's.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Depth first: a window is checked before its children, and the walk stops at the first exact
// match.
std::optional<unsigned long> FindNamed(Display* display, Window window, const std::string& name) {
  char* windowName = nullptr;
  if (XFetchName(display, window, &windowName) && windowName) {
    const bool match = name == windowName;
    XFree(windowName);
    if (match) return window;
  }
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  // A window that has vanished fails here and counts as not found rather than ending the search
  // with an error.
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return std::nullopt;
  std::optional<unsigned long> found;
  for (unsigned int i = 0; i < count && !found; ++i) found = FindNamed(display, children[i], name);
  if (children) XFree(children);
  return found;
}

// Named windows that are not viewable are not counted, but their children are still walked.
void CountNamed(Display* display, Window window, const std::string& name, int width, int height,
                XSession::NamedWindows* counts) {
  char* windowName = nullptr;
  if (XFetchName(display, window, &windowName) && windowName) {
    XWindowAttributes attributes;
    if (name == windowName && XGetWindowAttributes(display, window, &attributes) &&
        attributes.map_state == IsViewable) {
      ++counts->count;
      if (attributes.width != width || attributes.height != height) ++counts->otherSized;
    }
    XFree(windowName);
  }
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
  for (unsigned int i = 0; i < count; ++i) CountNamed(display, children[i], name, width, height, counts);
  if (children) XFree(children);
}

// Windows come and go while the tests look at them (one may vanish between
// listing and querying it); Xlib's default handler would end the test
// process there, so a failed request just fails.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// SDL2's X11 message box draws with a core font of medium weight and normal
// width, which any desktop's X server has; Xvfb alone has only its narrow
// built-in "fixed". The session serves DejaVu Sans (fonts-dejavu-core) as
// such a font, from a font directory of its own.
std::string MakeFontDirectory() {
  char path[] = "/tmp/velkarion-x-fonts-XXXXXX";
  // If no directory can be made, "" means no -fp is passed and Xvfb keeps only its built-in fonts.
  if (!mkdtemp(path)) return "";
  const std::string directory = path;
  if (symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", (directory + "/DejaVuSans.ttf").c_str()) != 0)
    return directory;
  std::ofstream fontsDir(directory + "/fonts.dir");
  // The first line gives the number of entries; the zero sizes in the font's name mark it as
  // scalable.
  fontsDir << "1\nDejaVuSans.ttf -misc-dejavu sans-medium-r-normal--0-0-0-0-p-0-iso8859-1\n";
  return directory;
}

}  // namespace

namespace {

// Starts an X server (argv, without its -displayfd) and gives its display
// number, read from -displayfd so parallel tests never collide, or "".
std::string StartServer(std::vector<std::string> argv, const std::vector<std::string>& environment, pid_t* pid) {
  // The server writes its display number and a newline to the write end once it is ready to take
  // connections.
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  // The server's stderr goes to /dev/null.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // Inserted right after the program's name, e.g. {"Xvfb", "-displayfd", "5", "-screen", ...}.
  argv.insert(argv.begin() + 1, {"-displayfd", std::to_string(pipeFds[1])});
  *pid = Spawn(argv, environment, &actions);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, the read below sees end of file if the server exits
  // without writing, instead of blocking.
  close(pipeFds[1]);
  std::string number;
  char c;
  while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipeFds[0]);
  // A negative pid is taken as a failed spawn.
  return *pid < 0 ? "" : number;
}

}  // namespace

XSession::XSession(const XSession& host, int width, int height) {
  // Xephyr gets the host's DISPLAY, so its window opens in that session.
  std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "DISPLAY=" + host.DisplayName()};
  const std::string number = StartServer({"Xephyr", "-resizeable", "-screen", std::to_string(width) + "x" +
                                          std::to_string(height), "-nolisten", "tcp"},
                                         environment, &serverPid);
  Connect(number);
}

XSession::XSession(int width, int height, int depth) : fontDirectory(MakeFontDirectory()) {
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  std::vector<std::string> argv = {"Xvfb", "-screen", "0", screen, "-nolisten", "tcp"};
  // The font path keeps the built-in "fixed" and adds the directory made above.
  if (!fontDirectory.empty()) argv.insert(argv.end(), {"-fp", "built-ins," + fontDirectory});
  const std::string number = StartServer(argv, environment, &serverPid);
  Connect(number);
}

void XSession::Connect(const std::string& number) {
  // With no number, display stays null and Running() reports false.
  if (number.empty()) return;
  displayName = ":" + number;
  display = XOpenDisplay(displayName.c_str());
  // Not handed down to the programs the tests start: a limit on their open
  // files would count it.
  if (display) fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
  XSetErrorHandler(IgnoreError);
}

XSession::~XSession() {
  if (display) XCloseDisplay(display);
  // waitpid blocks until the server has exited, so no process is left behind.
  if (serverPid > 0) {
    kill(serverPid, SIGTERM);
    waitpid(serverPid, nullptr, 0);
  }
  if (!fontDirectory.empty()) std::filesystem::remove_all(fontDirectory);
}

std::optional<unsigned long> XSession::WaitForWindow(const std::string& name, double seconds) {
  // A steady clock, so changes to the wall clock cannot stretch or cut the wait.
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < deadline) {
    if (auto window = FindNamed(display, DefaultRootWindow(display), name)) {
      XWindowAttributes attributes;
      // A named window that is not yet mapped keeps the loop going; it polls every 50 ms.
      if (XGetWindowAttributes(display, *window, &attributes) && attributes.map_state == IsViewable) return window;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

bool XSession::WaitForFocus(unsigned long window, double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < deadline) {
    Window focus = 0;
    int revert = 0;
    // Only the focus window is compared; the revert mode is ignored.
    XGetInputFocus(display, &focus, &revert);
    if (focus == window) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::uint32_t XSession::RootPixel(int x, int y) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  // 0xFFFFFFFF cannot equal any 0x00RRGGBB value, so a failed read never matches a colour.
  if (!image) return 0xFFFFFFFF;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  // A channel of n bits, scaled to 8 and rounded.
  const auto channel = [pixel](unsigned long mask) -> std::uint32_t {
    if (mask == 0) return 0;
    // Mask and value shift right together until the mask's lowest bit is set. For example, a red
    // mask of 0xF800 becomes top 31, and a raw value of 16 gives (16 * 255 + 15) / 31 = 132.
    unsigned long value = pixel & mask, top = mask;
    while ((top & 1) == 0) {
      value >>= 1;
      top >>= 1;
    }
    return static_cast<std::uint32_t>((value * 255 + top / 2) / top);
  };
  const std::uint32_t rgb = channel(image->red_mask) << 16 | channel(image->green_mask) << 8 | channel(image->blue_mask);
  XDestroyImage(image);
  return rgb;
}

XSession::NamedWindows XSession::CountWindows(const std::string& name, int width, int height) {
  NamedWindows counts = {0, 0};
  CountNamed(display, DefaultRootWindow(display), name, width, height, &counts);
  return counts;
}

std::vector<std::uint32_t> XSession::RootPixels() {
  XWindowAttributes root;
  XGetWindowAttributes(display, DefaultRootWindow(display), &root);
  XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, root.width, root.height, AllPlanes, ZPixmap);
  if (!image) return {};
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(root.width) * root.height);
  for (int y = 0; y < root.height; ++y)
    for (int x = 0; x < root.width; ++x)
      pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
  XDestroyImage(image);
  return pixels;
}

void XSession::RequestClose(unsigned long window) {
  // Zeroed, so the unused data slots are sent as 0.
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask, the event goes only to the client that created the window, as a
  // window manager's close does.
  XSendEvent(display, window, False, NoEventMask, &event);
  // Flushed so the request leaves before the test starts waiting for the exit.
  XFlush(display);
}

std::pair<int, int> XSession::ScreenSize() {
  XWindowAttributes root;
  // Asked afresh each time, so a screen that Xephyr has resized shows its new size.
  XGetWindowAttributes(display, DefaultRootWindow(display), &root);
  return {root.width, root.height};
}

void XSession::DestroyWindow(unsigned long window) {
  XDestroyWindow(display, window);
  // XSync waits until the server has done it, so the window is gone before the caller's timing
  // starts; any error goes to IgnoreError.
  XSync(display, False);
}
