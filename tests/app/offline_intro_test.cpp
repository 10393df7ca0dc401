// The intro started and stopped on the offline backend, as the capture
// tool, the tests and the benchmarks run it: a failing effect is reported
// instead of ending the process, a stop leaves the intro ready to start
// again, and the music plays only when asked for.
#include <gtest/gtest.h>

#include <string>

#include <d3d8_offline.h>
#include <player_offline.h>

#include "app_state.h"
#include "frame_clock.h"
#include "intro.h"
#include "offline_intro.h"

namespace {

void DrawFrames(int count) {
  for (int i = 0; i < count; ++i) {
    FrameClock::Tick();
    ComposeFrame();
  }
}

bool AppStateIsEmpty() {
  return !AppState.window && !AppState.instance && !AppState.active && !AppState.logo && !AppState.galaxy &&
         !AppState.scroller && !AppState.direct3d && !AppState.device && !AppState.song;
}

TEST(OfflineIntro, AFailingEffectIsReportedAndTheNextStartAfterTheStopRuns) {
  // The logo's texture is the first created, the galaxy's sprite the second
  // and the scroller's line texture the third. The last start fails nothing.
  struct Case {
    int nth;
    int count;
    const char* message;
    bool galaxyMade;
    bool scrollerMade;
  };
  const Case cases[] = {{1, 2, "logo error", false, false},
                        {2, 1, "galaxy error", true, false},
                        {3, 1, "text error", true, true},
                        {0, 0, nullptr, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message ? c.message : "no failure");
    offline::ResetDirect3DScripting();
    if (c.count > 0) offline::ScriptFailure(offline::Call::CreateTexture, c.nth, c.count);
    const char* failure = StartOfflineIntro(WithMusic::No);
    EXPECT_EQ(std::string(failure ? failure : "none"), std::string(c.message ? c.message : "none"));
    // The one that failed is kept for the stop to release; those after it
    // are not made.
    EXPECT_NE(AppState.logo, nullptr);
    EXPECT_EQ(AppState.galaxy != nullptr, c.galaxyMade);
    EXPECT_EQ(AppState.scroller != nullptr, c.scrollerMade);
    if (!failure) {
      DrawFrames(2);
      EXPECT_EQ(offline::LastPresentedFrame().pixels[639] & 0xFFFFFF, 0x10101Cu) << "the top right corner is clear";
    }
    StopOfflineIntro();
    EXPECT_TRUE(AppStateIsEmpty());
  }
}

TEST(OfflineIntro, TheMusicPlaysOnlyWhenAskedForAndStopsWithTheIntro) {
  // Without music first: whether a song played is kept until the output
  // opens again.
  ASSERT_EQ(StartOfflineIntro(WithMusic::No), nullptr);
  DrawFrames(10);
  EXPECT_FALSE(offline::SongPlayed());
  StopOfflineIntro();

  ASSERT_EQ(StartOfflineIntro(WithMusic::Yes), nullptr);
  DrawFrames(10);
  EXPECT_TRUE(offline::SongPlayed());
  EXPECT_GE(offline::PlayingPosition().order, 0) << "the song plays";
  StopOfflineIntro();
  EXPECT_EQ(offline::PlayingPosition().order, -1) << "the stop closed the music";
  EXPECT_TRUE(AppStateIsEmpty());
}

}  // namespace
