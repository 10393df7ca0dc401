// The window procedure's table and the shutdown it leads to, on the offline
// backend. Shutdown ends the process, so those cases run as death tests; an
// exit handler prints what the backend recorded for the expectation to read.
#include <gtest/gtest.h>

#include <cstdio>

#include <platform/backend.h>
#include <win32_offline.h>

#include "app_state.h"
#include "intro.h"

namespace {

// Prints each recorded event in brackets, one per line, for the death-test regex to match.
void PrintEvents(UINT) {
  for (const std::string& event : offline::Events()) std::fprintf(stderr, "[%s]\n", event.c_str());
}

class WindowProcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SelectBackend(platform::Backend::Offline);
    offline::SetExitHandler(PrintEvents);
  }
};

using WindowProcDeathTest = WindowProcTest;

// The ^ and $ anchors prove that nothing else reaches stderr: no message line and no box.
TEST_F(WindowProcDeathTest, EscapeEndsThroughShutdownWithoutABox) {
  EXPECT_EXIT(WindowProc(nullptr, WM_KEYDOWN, VK_ESCAPE, 0), ::testing::ExitedWithCode(0),
              "^\\[CoUninitialize\\]\n\\[ShowCursor\\(1\\)\\]\n\\[ExitProcess\\(0\\)\\]\n$");
}

TEST_F(WindowProcDeathTest, CloseDestroyAndQuitEachEndWithCodeZero) {
  for (UINT message : {WM_CLOSE, WM_DESTROY, WM_QUIT})
    EXPECT_EXIT(WindowProc(nullptr, message, 0, 0), ::testing::ExitedWithCode(0), "ExitProcess\\(0\\)")
        << message;
}

// With a message, Shutdown first writes "Velkarion: message", then releases and restores the
// cursor before showing the box. The box has no owner because no window exists.
TEST_F(WindowProcDeathTest, ShutdownShowsTheCursorBeforeItsCaptionedBox) {
  EXPECT_EXIT(Shutdown("galaxy error"), ::testing::ExitedWithCode(0),
              "^Velkarion: galaxy error\n"
              "\\[CoUninitialize\\]\n\\[ShowCursor\\(1\\)\\]\n"
              "\\[MessageBoxA\\(none, Velkarion, galaxy error\\)\\]\n\\[ExitProcess\\(0\\)\\]\n$");
}

// A real offline window receives the scripted WM_CLOSE from the box's modal loop. The handler
// counts CoUninitialize events and events starting with MessageBoxA; rfind at position 0 is a
// prefix test. One of each proves the re-entry released nothing twice and opened no second box.
TEST_F(WindowProcDeathTest, ACloseDuringShutdownsBoxReleasesNothingTwice) {
  // The box's modal loop delivers the close, which enters Shutdown again.
  offline::SetExitHandler([](UINT) {
    int releases = 0, boxes = 0;
    for (const std::string& event : offline::Events()) {
      releases += event == "CoUninitialize";
      boxes += event.rfind("MessageBoxA", 0) == 0;
    }
    std::fprintf(stderr, "releases=%d boxes=%d\n", releases, boxes);
  });
  EXPECT_EXIT(
      {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = WindowProc;
        windowClass.lpszClassName = WindowClassName;
        RegisterClassA(&windowClass);
        AppState.window = CreateWindowExA(0, WindowClassName, WindowTitle, WS_POPUP, 0, 0, 640, 480, nullptr,
                                          nullptr, nullptr, nullptr);
        offline::ScriptMessage(0, WM_CLOSE);
        Shutdown("text error");
      },
      ::testing::ExitedWithCode(0), "releases=1 boxes=1");
}

// Setting active to 7 shows that neither message touches it. WM_KEYDOWN for 'A' returns whatever
// DefWindowProcA returns, and WM_CHAR yields 0.
TEST_F(WindowProcTest, OtherKeysAndMessagesGoToTheDefaultProcedure) {
  AppState.active = 7;
  EXPECT_EQ(WindowProc(nullptr, WM_KEYDOWN, 'A', 0), DefWindowProcA(nullptr, WM_KEYDOWN, 'A', 0));
  EXPECT_EQ(WindowProc(nullptr, WM_CHAR, 'a', 0), 0);
  EXPECT_EQ(AppState.active, 7u);
}

// The high word of wParam is kept, so minimised-inactive is stored as 0x10000, which is nonzero.
// Plain WA_INACTIVE stores 0.
TEST_F(WindowProcTest, ActivateKeepsTheWholeWParam) {
  const WPARAM minimisedInactive = (1u << 16) | WA_INACTIVE;
  WindowProc(nullptr, WM_ACTIVATE, minimisedInactive, 0);
  EXPECT_EQ(AppState.active, minimisedInactive);
  WindowProc(nullptr, WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_EQ(AppState.active, 0u);
}

TEST_F(WindowProcTest, PaintIsAnsweredWithOne) {
  EXPECT_EQ(WindowProc(nullptr, WM_PAINT, 0, 0), 1);
}

}  // namespace
