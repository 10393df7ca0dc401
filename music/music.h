// The music: the embedded XM song served to the module player straight from
// memory, and the three calls that start and stop it.
//
// Call order: OpenMusic once in start-up (after the effects), PlayMusic
// right before the frame clock starts, CloseMusic in Shutdown. Between
// PlayMusic and CloseMusic the player plays the song by itself (in a
// mixing thread of its own, or in the page between frames); nothing here
// is called meanwhile.
//
// The module source: the player reads the song through MemoryFileOpen,
// MemoryFileClose, MemoryFileRead, MemoryFileSeek and MemoryFileTell, each
// handle a MemoryFile in a memory block of its own (runtime.h), made by
// open and released by close. Handles are independent; the module is read
// in place, never copied whole.
#pragma once

#include <cstdint>

// One open view of the embedded module. 0 <= position <= size always.
struct MemoryFile {
  std::int32_t size;          // length of the module in bytes
  std::int32_t position;      // offset of the next byte to read; 0 at open
  const unsigned char* data;  // first byte of the module
};

// Ignores the name; never gives none.
void* MemoryFileOpen(const char* name);
void MemoryFileClose(void* handle);
// Copies up to `count` bytes from the position on and moves past them;
// gives the number copied. A read at the end, or with a negative count,
// copies nothing.
int MemoryFileRead(void* buffer, int count, void* handle);
// Mode (low 8 bits): 0 sets the position to `offset`, 1 moves it by
// `offset`, 2 sets it to size + `offset`; other modes leave it. The result
// is held within 0 and size.
void MemoryFileSeek(void* handle, int offset, int mode);
int MemoryFileTell(void* handle);

// Installs the module source, opens the output at 44,100 Hz and loads the
// song into AppState.song. When the output cannot open, says so in a box
// and leaves the song none; a song that does not load is not reported.
// Either way the intro runs on, silent.
void OpenMusic();
// Starts AppState.song, if there is one.
void PlayMusic();
// Frees AppState.song, if there is one, and closes the output in any case.
void CloseMusic();
