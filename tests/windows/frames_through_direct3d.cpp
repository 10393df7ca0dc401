// velkarion-frames.exe DIR FIRST COUNT: the intro's own effects drawn
// through the system's Direct3D 8 on a virtual clock, frames FIRST to
// FIRST + COUNT - 1 read back into DIR as
// frame-NNNNNN.ppm, then the program's own Shutdown (exit code 0).
//
// Frame N is the picture velkarion-capture draws as frame N at 60 frames
// per second: the counter runs at 10 MHz and stands at N × 10^7 / 60 when
// frame N is ticked, as the capture's does. The device is 640 × 480
// X8R8G8B8, the capture's format; the program itself would take the first
// 16-bit mode the system offers, and those pictures could not be compared
// bit for bit. Its back buffer is lockable and kept by Present (the copy
// swap effect), so each frame is read from it once presented: Wine's
// GetFrontBuffer gives black on a virtual X server. Failures print to
// stderr and exit with code 1.
#include <windows.h>
#include <d3d8.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app_state.h"
#include "frame_clock.h"
#include "intro.h"

namespace {

constexpr LONGLONG kCounterFrequency = 10'000'000;
constexpr int kFramesPerSecond = 60;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

LONGLONG virtualCount = 0;

BOOL WINAPI VirtualCounter(LARGE_INTEGER* count) {
  count->QuadPart = virtualCount;
  return TRUE;
}

BOOL WINAPI VirtualFrequency(LARGE_INTEGER* frequency) {
  frequency->QuadPart = kCounterFrequency;
  return TRUE;
}

}  // namespace

// The frame clock calls the counter through the import table; these
// entries take the place of kernel32's, so the linker pulls no real ones.
// An entry's name is the function's as the linker knows it: on 32-bit
// Windows a stdcall name has a leading underscore and its arguments' size.
#if defined(__i386__)
#define IMPORT_ENTRY(function, argumentBytes) asm("__imp__" #function "@" #argumentBytes)
#else
#define IMPORT_ENTRY(function, argumentBytes) asm("__imp_" #function)
#endif
decltype(&QueryPerformanceCounter) counterEntry IMPORT_ENTRY(QueryPerformanceCounter, 4) = VirtualCounter;
decltype(&QueryPerformanceFrequency) frequencyEntry IMPORT_ENTRY(QueryPerformanceFrequency, 4) = VirtualFrequency;

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "velkarion-frames: %s\n", message.c_str());
  std::fflush(stderr);
  ExitProcess(1);
}

void CreateWindowAndDevice() {
  AppState.instance = GetModuleHandleA(nullptr);
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = AppState.instance;
  windowClass.lpszClassName = WindowClassName;
  RegisterClassA(&windowClass);
  AppState.window = CreateWindowExA(0, WindowClassName, WindowTitle, WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                    nullptr, nullptr, AppState.instance, nullptr);
  ShowWindow(AppState.window, SW_SHOW);
  UpdateWindow(AppState.window);

  AppState.direct3d = Direct3DCreate8(D3D_SDK_VERSION);
  if (!AppState.direct3d) Fail("no Direct3D 8");
  D3DFORMAT depthFormat;
  if (ChooseDepthFormat(D3DFMT_X8R8G8B8, &depthFormat) != 0) Fail("no depth format for X8R8G8B8");
  D3DPRESENT_PARAMETERS parameters = {};
  parameters.BackBufferWidth = kWidth;
  parameters.BackBufferHeight = kHeight;
  parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  parameters.BackBufferCount = 1;
  parameters.SwapEffect = D3DSWAPEFFECT_COPY;
  parameters.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  parameters.Windowed = FALSE;
  parameters.EnableAutoDepthStencil = TRUE;
  parameters.AutoDepthStencilFormat = depthFormat;
  if (AppState.direct3d->CreateDevice(0, D3DDEVTYPE_HAL, AppState.window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                      &parameters, &AppState.device) != D3D_OK)
    Fail("no 640 x 480 X8R8G8B8 device");
  std::fprintf(stderr, "velkarion-frames: depth format %d\n", static_cast<int>(depthFormat));
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// The presented frame as 8-bit RGB (binary PPM).
void WriteBackBuffer(const std::string& path) {
  IDirect3DSurface8* frame = nullptr;
  if (AppState.device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &frame) != D3D_OK) Fail("GetBackBuffer failed");
  D3DLOCKED_RECT locked;
  if (frame->LockRect(&locked, nullptr, D3DLOCK_READONLY) != D3D_OK) Fail("LockRect failed");
  std::vector<unsigned char> rgb(kWidth * kHeight * 3);
  for (int y = 0; y < kHeight; ++y) {
    const auto* row = static_cast<const unsigned char*>(locked.pBits) + y * locked.Pitch;
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < 3; ++c) rgb[(y * kWidth + x) * 3 + c] = row[x * 4 + 2 - c];  // B, G, R, X in memory
  }
  frame->UnlockRect();
  frame->Release();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) Fail("cannot write " + path);
  std::fprintf(file, "P6\n%d %d\n255\n", kWidth, kHeight);
  const bool written = std::fwrite(rgb.data(), 1, rgb.size(), file) == rgb.size();
  if (std::fclose(file) != 0 || !written) Fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) Fail("usage: velkarion-frames DIR FIRST COUNT");
  const std::string directory = argv[1];
  const int first = std::atoi(argv[2]);
  const int count = std::atoi(argv[3]);
  if (first < 0 || count < 1) Fail("FIRST must be 0 or more and COUNT 1 or more");

  CreateWindowAndDevice();
  SetInitialFilters();
  if (const char* failure = CreateEffects()) Fail(std::string("an effect failed to initialise: ") + failure);

  FrameClock::Start();
  for (int frame = 0; frame < first + count; ++frame) {
    PumpMessages();
    virtualCount = frame * kCounterFrequency / kFramesPerSecond;
    FrameClock::Tick();
    ComposeFrame();
    if (frame < first) continue;
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.ppm", frame);
    WriteBackBuffer(directory + name);
  }
  Shutdown(nullptr);
}
