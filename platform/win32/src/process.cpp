// Process-level services: module handle, COM, the process heap and the end
// of the process.
#include <cstdio>
#include <cstdlib>

#include "win32_offline.h"
#include "window_backend.h"

namespace {
offline::ExitHandler exitHandler = nullptr;
struct HeapTag {} processHeap;
}  // namespace

HRESULT CoInitialize(LPVOID) { return S_OK; }

void CoUninitialize() { platform::win32::ProcessWindowBackend().Record("CoUninitialize"); }

HANDLE GetProcessHeap() { return &processHeap; }

// The C allocator is thread-safe, as the process heap serialises its calls.
LPVOID HeapAlloc(HANDLE, DWORD flags, SIZE_T bytes) {
  return (flags & HEAP_ZERO_MEMORY) ? std::calloc(1, bytes) : std::malloc(bytes);
}

BOOL HeapFree(HANDLE, DWORD, LPVOID memory) {
  std::free(memory);
  return TRUE;
}

void ExitProcess(UINT exitCode) {
  platform::win32::WindowBackend& window = platform::win32::ProcessWindowBackend();
  char event[32];
  std::snprintf(event, sizeof event, "ExitProcess(%u)", exitCode);
  window.Record(event);
  window.Release();
  if (exitHandler) exitHandler(exitCode);
  std::fflush(nullptr);
  // As ExitProcess on Windows, this runs none of the program's own clean-up:
  // its shutdown has released everything that matters already.
  std::_Exit(static_cast<int>(exitCode));
}

namespace offline {
void SetExitHandler(ExitHandler handler) { exitHandler = handler; }
}  // namespace offline
