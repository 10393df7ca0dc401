/*
 * Checks UploadTexture against an offline Direct3D 8 device by uploading a patterned source into a
 * texture slot and locking level 0 to compare the bytes. Scripting calls first add pitch padding
 * or make one device call fail, so the tests see where rows land, how a compressed level is copied
 * and what a failure returns. A failed upload returns -1, and a texture created before the failing
 * step stays in the slot for the caller to release. TearDown releases whatever the slot still
 * holds before the device stops.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <d3d8_offline.h>

#include "app_state.h"
#include "display.h"
#include "offline_intro.h"

namespace {

class TextureUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Scripting is reset before the device starts, so no padding or failure scripted by an earlier
    // test carries over.
    offline::ResetDirect3DScripting();
    StartOfflineDevice();
  }
  void TearDown() override {
    if (texture) texture->Release();
    StopOfflineIntro();
  }
  // Copies pitch times rows bytes, padding included, so tests can check the padding too; the pitch
  // is kept for indexing rows.
  std::vector<std::uint8_t> Locked(int rows) {
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    pitch = locked.Pitch;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(pitch) * rows);
    std::memcpy(bytes.data(), locked.pBits, bytes.size());
    texture->UnlockRect(0);
    return bytes;
  }
  IDirect3DTexture8* texture = nullptr;
  int pitch = 0;
};

std::vector<std::uint8_t> Pattern(std::size_t bytes) {
  std::vector<std::uint8_t> pattern(bytes);
  // The low byte of i * 7 + 3, e.g. i = 37 gives 262, kept as 6; neighbouring bytes always differ,
  // so a row shifted by one byte cannot match.
  for (std::size_t i = 0; i < bytes; ++i) pattern[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return pattern;
}

TEST_F(TextureUploadTest, RowsLandAtTheStartOfPitchSpacedRows) {
  offline::ScriptTexturePitchPadding(24);
  const std::vector<std::uint8_t> source = Pattern(8 * 4 * 4);  // 8 x 4 texels of A8R8G8B8
  ASSERT_EQ(UploadTexture(source.data(), &texture, 8, 4, D3DFMT_A8R8G8B8), 0);
  const std::vector<std::uint8_t> level = Locked(4);
  // 8 texels of 4 bytes make 32, plus the scripted 24, giving 56.
  ASSERT_EQ(pitch, 8 * 4 + 24);
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(std::memcmp(&level[row * pitch], &source[row * 32], 32), 0) << "row " << row;
    for (int pad = 32; pad < pitch; ++pad) EXPECT_EQ(level[row * pitch + pad], 0) << "row " << row;
  }
}

TEST_F(TextureUploadTest, SixteenBitTexelsArriveUnchanged) {
  for (D3DFORMAT format : {D3DFMT_R5G6B5, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5}) {
    const std::vector<std::uint8_t> source = Pattern(32 * 2 * 32);
    ASSERT_EQ(UploadTexture(source.data(), &texture, 32, 32, format), 0) << format;
    const std::vector<std::uint8_t> level = Locked(32);
    // 32 texels of 2 bytes each make 64 bytes per row.
    for (int row = 0; row < 32; ++row) ASSERT_EQ(std::memcmp(&level[row * pitch], &source[row * 64], 64), 0);
    texture->Release();
    texture = nullptr;
  }
}

TEST_F(TextureUploadTest, ACompressedLevelIsCopiedWholeInOneRunIgnoringThePitch) {
  offline::ScriptTexturePitchPadding(16);
  const std::vector<std::uint8_t> source = Pattern(64);  // 8 x 8 texels of DXT1: four 8-byte blocks
  ASSERT_EQ(UploadTexture(source.data(), &texture, 8, 8, D3DFMT_DXT1), 0);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  // An 8 x 8 DXT1 level is 2 x 2 blocks of 8 bytes, 32 in all; matching them contiguously shows no
  // gap was left at the padded pitch.
  EXPECT_EQ(std::memcmp(locked.pBits, source.data(), 32), 0);
  texture->UnlockRect(0);
}

TEST_F(TextureUploadTest, AFormatWithoutARowSizeFailsAndLeavesTheTextureInTheSlot) {
  const std::vector<std::uint8_t> source = Pattern(16 * 16 * 4);
  for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5}) {
    EXPECT_EQ(UploadTexture(source.data(), &texture, 16, 16, format), -1) << format;
    ASSERT_NE(texture, nullptr) << format;
    texture->Release();
    texture = nullptr;
  }
}

TEST_F(TextureUploadTest, EachFailingStepGivesMinusOne) {
  const std::vector<std::uint8_t> source = Pattern(16 * 16 * 4);
  offline::ScriptFailure(offline::Call::CreateTexture, 1);
  EXPECT_EQ(UploadTexture(source.data(), &texture, 16, 16, D3DFMT_A8R8G8B8), -1);
  // Creation itself failed, so the slot stays null with nothing to release.
  EXPECT_EQ(texture, nullptr);
  for (offline::Call call : {offline::Call::TextureGetSurfaceLevel, offline::Call::TextureLockRect,
                             offline::Call::TextureUnlockRect}) {
    offline::ScriptFailure(call, 1);
    EXPECT_EQ(UploadTexture(source.data(), &texture, 16, 16, D3DFMT_A8R8G8B8), -1);
    ASSERT_NE(texture, nullptr);  // created before the failing step: the caller releases it
    texture->Release();
    texture = nullptr;
  }
}

}  // namespace
