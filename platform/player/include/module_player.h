// The module player kit: plays one XM song at a time, read through file
// callbacks that the program installs; once started, a song plays by itself.
//
// Call order:
//   PlayerInstallFileCallbacks  the only way the kit reads a song
//   PlayerInitOutput            opens the sound output
//   PlayerLoadSong              reads a whole song through the callbacks
//   PlayerPlaySong              from here the song plays by itself, looping
//   PlayerFreeSong              stops it and releases it
//   PlayerCloseOutput           closes the output
//
// Ownership: a PlayerSong belongs to the caller from PlayerLoadSong until
// PlayerFreeSong. A file handle made by the open callback lives only inside
// PlayerLoadSong, which closes it before it returns.
//
// Threads: every call comes from the main thread. Where the output mixes
// the playing song depends on it: on the desktop and on Windows, in a
// thread of the kit's (feeding SDL2's audio thread, or the wave-out
// device); in the web page, on the page's main thread, between frames,
// when Web Audio asks for sound; offline, in no thread at all: the song is
// rendered in step with presented frames (player_offline.h). The callbacks
// are called only from PlayerLoadSong.
#pragma once

#include <cstddef>

struct PlayerSong;

// The file callbacks behave like fopen/fclose/fread/fseek/ftell on one open
// file. Seek modes are 0 from the start, 1 from the position, 2 from the
// end; only the low 8 bits of the mode count.
using PlayerOpenCallback = void* (*)(const char* name);
using PlayerCloseCallback = void (*)(void* handle);
using PlayerReadCallback = int (*)(void* buffer, int count, void* handle);
using PlayerSeekCallback = void (*)(void* handle, int offset, int mode);
using PlayerTellCallback = int (*)(void* handle);

// Keeps all five callbacks, or none of them when any is missing.
void PlayerInstallFileCallbacks(PlayerOpenCallback open, PlayerCloseCallback close, PlayerReadCallback read,
                                PlayerSeekCallback seek, PlayerTellCallback tell);

// Opens a 16-bit stereo output at `mixRate` samples per second (4000 to
// 49170). No flags are defined: pass 0. False when the callbacks are not
// installed, the rate is out of range or the system's output cannot be
// opened. An output that is open already is closed first.
bool PlayerInitOutput(int mixRate, int flags);

// Opens one handle with `name` through the open callback, loads the song
// from it and closes the handle once, whether the load worked or not.
// Samples always come from the module itself: the kit takes no sample-load
// callback, so the second argument is nullptr. Null when the callbacks are
// not installed, the open callback gives none, or the data is not an XM
// song (a module of any other format included).
PlayerSong* PlayerLoadSong(const char* name, std::nullptr_t sampleLoad);

// Starts the song on the open output, in place of any song playing. It
// plays without end: after its last order it goes on from its restart
// position; a stretch the song cannot render plays as silence. False when
// there is no song or no open output.
bool PlayerPlaySong(PlayerSong* song);

// Stops the song if it plays, waits until the output's mixing has let go of
// it, and releases it. A mixing thread is waited for about a second at
// most: a song whose thread is stuck in it stays with that thread,
// unreleased, and the result is false, as it is for no song. The page and
// the offline output mix on the main thread and have nothing to wait for.
bool PlayerFreeSong(PlayerSong* song);

// Stops any playing song and closes the output; harmless when the output
// was never opened.
void PlayerCloseOutput();
