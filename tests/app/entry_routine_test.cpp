// The whole program on the offline backend: start-up, the main loop and
// every way it ends. The entry routine never returns, so each case is a
// death test whose exit handler prints what the backend saw.
#include <gtest/gtest.h>

#include <cstdio>

#include <d3d8_offline.h>
#include <platform/backend.h>
#include <player_offline.h>
#include <win32_offline.h>

#include "app_state.h"
#include "intro.h"

namespace {

void PrintRun(UINT) {
  std::fprintf(stderr, "frames=%d\n", offline::FramesPresented());
  for (const std::string& event : offline::Events()) std::fprintf(stderr, "[%s]\n", event.c_str());
}

class EntryRoutineDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SelectBackend(platform::Backend::Offline);
    offline::SetExitHandler(PrintRun);
  }
};

TEST_F(EntryRoutineDeathTest, EscapeEndsTheIntroWithoutABox) {
  EXPECT_EXIT(
      {
        offline::ScriptMessage(10, WM_KEYDOWN, VK_ESCAPE);
        EntryRoutine();
      },
      ::testing::ExitedWithCode(0),
      "frames=10\n\\[ShowCursor\\(0\\)\\]\n\\[CoUninitialize\\]\n\\[ShowCursor\\(1\\)\\]\n\\[ExitProcess\\(0\\)\\]\n$");
}

TEST_F(EntryRoutineDeathTest, MinimisedInactiveKeepsRunningAndInactiveEndsBeforeTheNextFrame) {
  EXPECT_EXIT(
      {
        offline::ScriptMessage(3, WM_ACTIVATE, (1u << 16) | WA_INACTIVE);
        offline::ScriptMessage(6, WM_ACTIVATE, WA_INACTIVE);
        EntryRoutine();
      },
      ::testing::ExitedWithCode(0), "frames=6\n");
}

TEST_F(EntryRoutineDeathTest, OtherKeysAndPaintChangeNothing) {
  EXPECT_EXIT(
      {
        offline::ScriptMessage(2, WM_KEYDOWN, 'A');
        offline::ScriptMessage(3, WM_PAINT);
        offline::ScriptMessage(8, WM_CLOSE);
        EntryRoutine();
      },
      ::testing::ExitedWithCode(0), "frames=8\n");
}

TEST_F(EntryRoutineDeathTest, AFailingEffectEndsWithItsMessageAfterEverythingIsReleased) {
  // The logo's texture is the first created, the galaxy's sprite the second
  // and the scroller's line texture the third.
  struct Case {
    int nth;
    int count;
    const char* message;
  };
  const Case cases[] = {{1, 2, "logo error"}, {2, 1, "galaxy error"}, {3, 1, "text error"}};
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          offline::ScriptFailure(offline::Call::CreateTexture, c.nth, c.count);
          EntryRoutine();
        },
        ::testing::ExitedWithCode(0),
        std::string("frames=0\n\\[ShowCursor\\(0\\)\\]\n\\[CoUninitialize\\]\n\\[ShowCursor\\(1\\)\\]\n"
                    "\\[MessageBoxA\\(owner, Velkarion, ") +
            c.message + "\\)\\]\n\\[ExitProcess\\(0\\)\\]\n$")
        << c.message;
  }
}

TEST_F(EntryRoutineDeathTest, WithoutMusicOutputTheBoxComesOnceAndTheIntroRunsOn) {
  EXPECT_EXIT(
      {
        offline::FailPlayerOutput(true);
        offline::ScriptMessage(5, WM_CLOSE);
        EntryRoutine();
      },
      ::testing::ExitedWithCode(0),
      "frames=5\n\\[ShowCursor\\(0\\)\\]\n\\[MessageBoxA\\(none, Velkarion, Error during initialization of FMOD\\)\\]\n"
      "\\[CoUninitialize\\]\n\\[ShowCursor\\(1\\)\\]\n\\[ExitProcess\\(0\\)\\]\n$");
}

}  // namespace
