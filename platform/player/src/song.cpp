// Loading, playing and freeing songs with libxmp.
#include "song.h"

#include <cstring>

#include "file_source.h"
#include "module_player.h"
#include "output.h"

PlayerSong* PlayerLoadSong(const char* name, std::nullptr_t) {
  if (!player::FileCallbacksInstalled()) return nullptr;
  xmp_context context = xmp_create_context();
  if (!context) return nullptr;
  if (player::LoadThroughFileCallbacks(context, name) != 0) {
    xmp_free_context(context);
    return nullptr;
  }
  return new PlayerSong{context, false};
}

bool PlayerPlaySong(PlayerSong* song) {
  const int rate = player::OutputRate();
  if (!song || rate == 0) return false;
  // Restarting a song that plays: take it off the output first, so the
  // mixing thread never sees it half reset.
  player::StopPlaying(song);
  if (song->started) xmp_end_player(song->context);
  song->started = xmp_start_player(song->context, rate, 0) == 0;
  if (!song->started) return false;
  player::StartPlaying(song);
  return true;
}

bool PlayerFreeSong(PlayerSong* song) {
  if (!song) return false;
  player::StopPlaying(song);
  if (song->started) xmp_end_player(song->context);
  xmp_release_module(song->context);
  xmp_free_context(song->context);
  delete song;
  return true;
}

namespace player {

void MixSong(PlayerSong* song, std::int16_t* out, int frames) {
  // Loop count 0: no end; at the end of the song libxmp goes on from the
  // song's restart position.
  if (xmp_play_buffer(song->context, out, frames * 4, 0) != 0)
    std::memset(out, 0, static_cast<std::size_t>(frames) * 4);
}

void SongPosition(PlayerSong* song, int* order, int* row) {
  xmp_frame_info info;
  xmp_get_frame_info(song->context, &info);
  *order = info.pos;
  *row = info.row;
}

}  // namespace player
