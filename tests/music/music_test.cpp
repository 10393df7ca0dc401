// Starting and stopping the soundtrack as the intro does, on the offline
// backend: what it sounds like, that it never ends, and what happens when
// there is no sound output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <platform/backend.h>
#include <player_offline.h>
#include <win32_offline.h>

#include "app_state.h"
#include "music.h"

namespace {

constexpr int kRate = 44100;

class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SelectBackend(platform::Backend::Offline); }
};

double RmsDecibels(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += (samples[i] / 32768.0) * (samples[i] / 32768.0);
  return 10 * std::log10(sum / static_cast<double>(to - from) + 1e-20);
}

TEST_F(MusicTest, TheFirstTenSecondsAreMusicWithHeadroom) {
  OpenMusic();
  ASSERT_NE(AppState.song, nullptr);
  PlayMusic();
  offline::RenderMusicSeconds(10);
  const std::vector<std::int16_t>& music = offline::RenderedMusic();
  ASSERT_EQ(music.size(), 10u * kRate * 2);

  // Sound in every second, not silence and not a single blip.
  for (int second = 0; second < 10; ++second)
    EXPECT_GT(RmsDecibels(music, second * kRate * 2u, (second + 1) * kRate * 2u), -35.0) << "second " << second;
  // The mixer clamps to 16 bits; a sample at either limit means clipping.
  const auto [low, high] = std::minmax_element(music.begin(), music.end());
  EXPECT_GT(*low, -32768);
  EXPECT_LT(*high, 32767);
  CloseMusic();
}

TEST_F(MusicTest, AfterTheLastOrderPlaysOnFromOrderOne) {
  OpenMusic();
  ASSERT_NE(AppState.song, nullptr);
  PlayMusic();
  // Each order as it starts; the song lasts about 131 seconds.
  std::vector<int> orders;
  for (int step = 0; step < 2 * 150; ++step) {
    offline::RenderMusicSeconds(0.5);
    const int order = offline::PlayingPosition().order;
    if (orders.empty() || orders.back() != order) orders.push_back(order);
  }
  const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2};
  ASSERT_GE(orders.size(), expected.size());
  EXPECT_EQ(std::vector<int>(orders.begin(), orders.begin() + 12), expected);
  CloseMusic();
}

TEST_F(MusicTest, CloseMusicFreesTheSongAndClosesTheOutput) {
  OpenMusic();
  PlayMusic();
  offline::RenderMusicSeconds(1);
  CloseMusic();
  EXPECT_EQ(AppState.song, nullptr);
  EXPECT_EQ(offline::PlayingPosition().order, -1);
  const std::size_t rendered = offline::RenderedMusic().size();
  offline::RenderMusicSeconds(1);
  EXPECT_EQ(offline::RenderedMusic().size(), rendered) << "no output renders nothing";
}

int Boxes() {
  const auto& events = offline::Events();
  return static_cast<int>(std::count_if(events.begin(), events.end(),
                                        [](const std::string& e) { return e.rfind("MessageBoxA", 0) == 0; }));
}

TEST_F(MusicTest, AnOutputThatCannotOpenIsReportedOnceAndTheIntroRunsOnSilently) {
  offline::FailPlayerOutput(true);
  OpenMusic();
  ASSERT_EQ(Boxes(), 1);
  EXPECT_EQ(offline::Events().back(), "MessageBoxA(none, Velkarion, Error during initialization of FMOD)");
  EXPECT_EQ(AppState.song, nullptr) << "no song is loaded without an output";

  PlayMusic();
  offline::RenderMusicSeconds(1);
  EXPECT_TRUE(offline::RenderedMusic().empty());
  EXPECT_FALSE(offline::SongPlayed());
  CloseMusic();
  EXPECT_EQ(Boxes(), 1);
}

}  // namespace
