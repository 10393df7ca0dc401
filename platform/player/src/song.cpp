// Loading, playing and freeing songs with libxmp.
#include "song.h"

#include <algorithm>
#include <cstring>

#include "file_source.h"
#include "module_player.h"
#include "music_output.h"
#include "output.h"

PlayerSong* PlayerLoadSong(const char* name, std::nullptr_t) {
  if (!player::FileCallbacksInstalled()) return nullptr;
  xmp_context context = xmp_create_context();
  if (!context) return nullptr;
  if (player::LoadThroughFileCallbacks(context, name) != 0) {
    xmp_free_context(context);
    return nullptr;
  }
  return new PlayerSong{context, false, nullptr, 0};
}

bool PlayerPlaySong(PlayerSong* song) {
  const int rate = player::OutputRate();
  if (!song || rate == 0) return false;
  // Restarting a song that plays: take it off the output first, so the
  // mixing thread never sees it half reset.
  if (!player::StopPlaying(song)) return false;
  if (song->started) xmp_end_player(song->context);
  song->started = xmp_start_player(song->context, rate, 0) == 0;
  song->tickLeftBytes = 0;
  if (!song->started) return false;
  return player::StartPlaying(song);
}

bool PlayerFreeSong(PlayerSong* song) {
  if (!song) return false;
  // A mixing thread stuck in the song keeps it: left unreleased, never
  // pulled from under that thread.
  if (!player::StopPlaying(song)) return false;
  if (song->started) xmp_end_player(song->context);
  xmp_release_module(song->context);
  xmp_free_context(song->context);
  delete song;
  return true;
}

namespace player {

void MixSong(PlayerSong* song, std::int16_t* out, int frames) {
  // Tick by tick rather than xmp_play_buffer, which asks for ticks until
  // the buffer is full and so never returns when they yield nothing. Each
  // pass here copies at least one byte or ends the call. libxmp renders the
  // song without end: after the last order it goes on from the restart
  // position.
  auto* bytes = reinterpret_cast<unsigned char*>(out);
  const int wanted = frames * 4;
  int filled = 0;
  while (filled < wanted) {
    if (song->tickLeftBytes == 0) {
      if (xmp_play_frame(song->context) != 0) break;
      xmp_frame_info tick;
      xmp_get_frame_info(song->context, &tick);
      if (tick.buffer_size <= 0) break;
      song->tickLeft = static_cast<const unsigned char*>(tick.buffer);
      song->tickLeftBytes = tick.buffer_size;
    }
    const int taken = std::min(wanted - filled, song->tickLeftBytes);
    std::memcpy(bytes + filled, song->tickLeft, static_cast<std::size_t>(taken));
    song->tickLeft += taken;
    song->tickLeftBytes -= taken;
    filled += taken;
  }
  std::memset(bytes + filled, 0, static_cast<std::size_t>(wanted - filled));
}

void SongPosition(PlayerSong* song, int* order, int* row) {
  xmp_frame_info info;
  xmp_get_frame_info(song->context, &info);
  *order = info.pos;
  *row = info.row;
}

}  // namespace player
