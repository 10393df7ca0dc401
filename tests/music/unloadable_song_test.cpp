// When the embedded module is no song the player accepts, the intro runs
// on in silence and says nothing. This test program carries its own
// SongModule, so the linker takes it in place of the real one.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <platform/backend.h>
#include <player_offline.h>
#include <win32_offline.h>

#include "app_state.h"
#include "assets.h"
#include "music.h"
#include "recorded_music.h"

const unsigned char SongModule[] = "Extended Module: but nothing after the signature";
const unsigned long SongModuleSize = sizeof SongModule - 1;

namespace {

TEST(UnloadableSong, PlaysSilenceWithoutABox) {
  platform::SelectBackend(platform::Backend::Offline);
  OpenMusic();
  EXPECT_EQ(AppState.song, nullptr);
  EXPECT_TRUE(offline::Events().empty()) << "no box";

  PlayMusic();
  const RecordedMusic recording;
  offline::RenderMusicSeconds(1);
  const std::vector<std::int16_t>& music = recording.Samples();
  ASSERT_EQ(music.size(), 44100u * 2) << "the output is open";
  EXPECT_TRUE(std::all_of(music.begin(), music.end(), [](std::int16_t sample) { return sample == 0; }));
  EXPECT_FALSE(offline::SongPlayed());
  CloseMusic();
}

}  // namespace
