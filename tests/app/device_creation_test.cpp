// Display mode choice and device creation on the offline adapter, whose
// mode list and answers the tests script. A creation that ends the program
// runs as a death test; its exit handler prints every CreateDevice attempt.
#include <gtest/gtest.h>

#include <cstdio>

#include <d3d8_offline.h>
#include <platform/backend.h>
#include <win32_offline.h>

#include "app_state.h"
#include "intro.h"

namespace {

// Takes the format as a plain DWORD so a test can list values such as 19 and 27 that no named
// D3DFORMAT stands for.
D3DDISPLAYMODE Mode(UINT width, UINT height, UINT rate, DWORD format) {
  return D3DDISPLAYMODE{width, height, rate, static_cast<D3DFORMAT>(format)};
}

// Exit handler for the death tests. It prints one "tried format@rate depth format" line per
// CreateDevice attempt, in call order, and then each recorded event in brackets, so the expected
// regex can check the order of attempts and the order of shutdown.
void PrintAttempts(UINT) {
  for (const offline::CreateDeviceRecord& call : offline::CreateDeviceCalls())
    std::fprintf(stderr, "tried %u@%u depth %u\n", call.parameters.BackBufferFormat,
                 call.parameters.FullScreen_RefreshRateInHz, call.parameters.AutoDepthStencilFormat);
  for (const std::string& event : offline::Events()) std::fprintf(stderr, "[%s]\n", event.c_str());
}

// SetUp clears any Direct3D scripting left by an earlier test before installing the handler.
// TearDown releases only what a creation that returned normally left in AppState.
class DeviceCreationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SelectBackend(platform::Backend::Offline);
    offline::ResetDirect3DScripting();
    offline::SetExitHandler(PrintAttempts);
  }
  void TearDown() override {
    if (AppState.device) AppState.device->Release();
    if (AppState.direct3d) AppState.direct3d->Release();
  }
  // Every candidate fails, so every one is tried, in order, and the program
  // ends with its message.
  void FailEveryCreateDevice() { offline::ScriptFailure(offline::Call::CreateDevice, 1, 100); }
};

using DeviceCreationDeathTest = DeviceCreationTest;

// Both 32-bit modes are listed before the 16-bit one, yet 23 (R5G6B5) at 60 is tried first and 22
// (X8R8G8B8) follows at 60 and then 75. Every attempt uses depth 80 (D16). The leading "found\n"
// is the end of the "Velkarion: No valid video mode found" line that Shutdown writes before the
// exit handler runs. The box has no owner because AppState.window is null here.
TEST_F(DeviceCreationDeathTest, SixteenBitModesComeFirstThenTheLowestRate) {
  offline::ScriptDisplayModes({Mode(640, 480, 60, D3DFMT_X8R8G8B8), Mode(640, 480, 75, D3DFMT_X8R8G8B8),
                               Mode(640, 480, 60, D3DFMT_R5G6B5)});
  FailEveryCreateDevice();
  EXPECT_EXIT(CreateDisplayDevice(), ::testing::ExitedWithCode(0),
              "found\ntried 23@60 depth 80\ntried 22@60 depth 80\ntried 22@75 depth 80\n"
              "\\[CoUninitialize\\]\n\\[ShowCursor\\(1\\)\\]\n"
              "\\[MessageBoxA\\(none, Velkarion, No valid video mode found\\)\\]\n");
}

// Rate 0 comes second in the list but is tried first, ahead of 60.
TEST_F(DeviceCreationDeathTest, TheDefaultRateComesBeforeStatedRates) {
  offline::ScriptDisplayModes({Mode(640, 480, 60, D3DFMT_X8R8G8B8), Mode(640, 480, 0, D3DFMT_X8R8G8B8)});
  FailEveryCreateDevice();
  EXPECT_EXIT(CreateDisplayDevice(), ::testing::ExitedWithCode(0), "found\ntried 22@0 depth 80\ntried 22@60 depth 80\n\\[");
}

// The first six modes are each dropped for a different reason, which leaves only X8R8G8B8 at 255
// Hz. So 255 is accepted and exactly one attempt is printed.
TEST_F(DeviceCreationDeathTest, ModesThatCannotCarryTheIntroAreNeverTried) {
  offline::ScriptDisplayModes({
      Mode(640, 480, 256, D3DFMT_X8R8G8B8),  // above 255 Hz
      Mode(800, 600, 60, D3DFMT_X8R8G8B8),   // another size
      Mode(640, 400, 60, D3DFMT_X8R8G8B8),
      Mode(640, 480, 60, 19),                 // formats outside 20..26
      Mode(640, 480, 60, 27),
      Mode(640, 480, 60, D3DFMT_R5G6B5),      // no depth format passes both checks
      Mode(640, 480, 255, D3DFMT_X8R8G8B8),
  });
  // For R5G6B5, every depth format passes the format check but fails the match check, so the mode
  // has no depth format and is dropped.
  for (D3DFORMAT depth : {D3DFMT_D32, D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D24X4S4})
    offline::ScriptDepthCheck(D3DFMT_R5G6B5, depth, D3D_OK, D3DERR_NOTAVAILABLE);
  FailEveryCreateDevice();
  EXPECT_EXIT(CreateDisplayDevice(), ::testing::ExitedWithCode(0), "found\ntried 22@255 depth 80\n\\[");
}

// Each script runs inside the death statement, so it reaches only that child process and not the
// next case. An empty mode list, a list holding only a wrong size, and every CreateDevice failing
// all end with the same message.
TEST_F(DeviceCreationDeathTest, EachFailureEndsWithItsMessageAndCodeZero) {
  struct Case {
    // A captureless lambda converts to this plain function pointer.
    void (*script)();
    const char* expected;
  };
  const Case cases[] = {
      {[] { offline::ScriptDirect3DCreateFailure(); }, "MessageBoxA\\(none, Velkarion, DirectX 8 needed\\)"},
      {[] { offline::ScriptDisplayModes({}); }, "MessageBoxA\\(none, Velkarion, No valid video mode found\\)"},
      {[] { offline::ScriptDisplayModes({Mode(1024, 768, 60, D3DFMT_X8R8G8B8)}); },
       "MessageBoxA\\(none, Velkarion, No valid video mode found\\)"},
      {[] { offline::ScriptFailure(offline::Call::CreateDevice, 1, 100); },
       "MessageBoxA\\(none, Velkarion, No valid video mode found\\)"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          c.script();
          CreateDisplayDevice();
        },
        ::testing::ExitedWithCode(0), c.expected);
  }
}

// The first call (R5G6B5) fails and the second (X8R8G8B8) succeeds. An empty event list shows no
// box was shown and no shutdown step ran.
TEST_F(DeviceCreationTest, WhenTheFirstCandidateFailsTheSecondGivesTheDeviceSilently) {
  offline::ScriptDisplayModes({Mode(640, 480, 60, D3DFMT_X8R8G8B8), Mode(640, 480, 60, D3DFMT_R5G6B5)});
  offline::ScriptFailure(offline::Call::CreateDevice, 1);
  CreateDisplayDevice();
  ASSERT_NE(AppState.device, nullptr);
  const auto& calls = offline::CreateDeviceCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_NE(calls[0].result, D3D_OK);
  EXPECT_EQ(calls[1].result, D3D_OK);
  EXPECT_EQ(calls[1].parameters.BackBufferFormat, D3DFMT_X8R8G8B8);
  EXPECT_TRUE(offline::Events().empty());
}

// The handle is never dereferenced; it is only compared with what CreateDevice received.
TEST_F(DeviceCreationTest, PresentParametersAskForAFullScreenModeWithItsDepthBuffer) {
  AppState.window = reinterpret_cast<HWND>(0x1234);  // only passed on as the focus window
  offline::ScriptDisplayModes({Mode(640, 480, 72, D3DFMT_X8R8G8B8)});
  // D32 is not offered by default, and D16 is refused here, so the choice falls to D24X8.
  offline::ScriptDepthCheck(D3DFMT_X8R8G8B8, D3DFMT_D16, D3DERR_NOTAVAILABLE, D3DERR_NOTAVAILABLE);
  CreateDisplayDevice();
  ASSERT_EQ(offline::CreateDeviceCalls().size(), 1u);
  const offline::CreateDeviceRecord& call = offline::CreateDeviceCalls()[0];
  EXPECT_EQ(call.adapter, 0u);
  EXPECT_EQ(call.deviceType, D3DDEVTYPE_HAL);
  EXPECT_EQ(call.focusWindow, AppState.window);
  EXPECT_EQ(call.behaviour, D3DCREATE_HARDWARE_VERTEXPROCESSING);
  const D3DPRESENT_PARAMETERS& p = call.parameters;
  EXPECT_EQ(p.BackBufferWidth, 640u);
  EXPECT_EQ(p.BackBufferHeight, 480u);
  EXPECT_EQ(p.BackBufferCount, 0u);
  EXPECT_EQ(p.MultiSampleType, D3DMULTISAMPLE_NONE);
  EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_DISCARD);
  EXPECT_EQ(p.hDeviceWindow, nullptr);
  EXPECT_EQ(p.Windowed, FALSE);
  EXPECT_EQ(p.EnableAutoDepthStencil, TRUE);
  EXPECT_EQ(p.AutoDepthStencilFormat, D3DFMT_D24X8);  // D32 is not offered, D16 was refused
  EXPECT_EQ(p.Flags, 0u);
  EXPECT_EQ(p.FullScreen_RefreshRateInHz, 72u);
  EXPECT_EQ(p.FullScreen_PresentationInterval, D3DPRESENT_INTERVAL_DEFAULT);
  // Resetting the handle keeps it from reaching later tests through AppState.
  AppState.window = nullptr;
}

// Only the last recorded call is checked, since that is the one that produced the device.
TEST_F(DeviceCreationTest, WithoutHardwareTransformTheDeviceIsAskedForSoftwareProcessing) {
  offline::ScriptHardwareTransformAndLight(false);
  CreateDisplayDevice();
  ASSERT_NE(AppState.device, nullptr);
  EXPECT_EQ(offline::CreateDeviceCalls().back().behaviour, D3DCREATE_SOFTWARE_VERTEXPROCESSING);
}

// ChooseDepthFormat queries AppState.direct3d, so the test creates it here and TearDown releases
// it. Scripts accumulate: the D16 match refusal set at 303 still holds at 308.
TEST_F(DeviceCreationTest, DepthFormatIsTheFirstThatPassesBothChecks) {
  AppState.direct3d = Direct3DCreate8(D3D_SDK_VERSION);
  D3DFORMAT depth = D3DFMT_UNKNOWN;
  ASSERT_EQ(ChooseDepthFormat(D3DFMT_X8R8G8B8, &depth), 0);
  EXPECT_EQ(depth, D3DFMT_D16);
  // The format check alone is not enough: the match must pass too.
  offline::ScriptDepthCheck(D3DFMT_X8R8G8B8, D3DFMT_D16, D3D_OK, D3DERR_NOTAVAILABLE);
  ASSERT_EQ(ChooseDepthFormat(D3DFMT_X8R8G8B8, &depth), 0);
  EXPECT_EQ(depth, D3DFMT_D24X8);
  for (D3DFORMAT refused : {D3DFMT_D24X8, D3DFMT_D24S8})
    offline::ScriptDepthCheck(D3DFMT_X8R8G8B8, refused, D3DERR_NOTAVAILABLE, D3D_OK);
  // With D16 failing its match and D24X8 and D24S8 refused, no candidate passes both checks, so
  // the call returns -1.
  EXPECT_EQ(ChooseDepthFormat(D3DFMT_X8R8G8B8, &depth), -1);
}

}  // namespace
