#include "app_state.h"
#include "intro.h"

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
    case WM_CLOSE:
    case WM_QUIT:
      Shutdown(nullptr);
    case WM_ACTIVATE:
      // The whole wParam: minimised-but-inactive is nonzero and keeps running.
      AppState.active = static_cast<DWORD>(wParam);
      break;
    case WM_PAINT:
      // Frames are drawn by the main loop only.
      ValidateRect(window, nullptr);
      return 1;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) Shutdown(nullptr);
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
