// The application's one global record and the window's names.
//
// AppState starts all zero. Start-up fills it in order: window and instance,
// then the Direct3D object and device, then the three effects (logo, galaxy,
// scroller), then the song. Every drawing routine draws through
// AppState.device. Shutdown (intro.h) releases what is set and ends the
// process.
#pragma once

#include <windows.h>

struct IDirect3D8;
struct IDirect3DDevice8;
class LogoEffect;
class GalaxyEffect;
class ScrollerEffect;
struct PlayerSong;

struct AppStateRecord {
  HWND window;
  HINSTANCE instance;
  // The whole wParam of the last WM_ACTIVATE (the minimised flag included);
  // the main loop runs while it is nonzero.
  DWORD active;
  LogoEffect* logo;
  GalaxyEffect* galaxy;
  ScrollerEffect* scroller;
  IDirect3D8* direct3d;
  IDirect3DDevice8* device;
  PlayerSong* song;
};

extern AppStateRecord AppState;

// The window class name and the window title: two strings with one text.
// The title is also the caption of every message box.
extern const char WindowClassName[];
extern const char WindowTitle[];
