// The logo texture: the upload with its 16-bit fallback, the credit lines
// rasterised into it, and Init's failures.
#include <vector>

#include "assets.h"
#include "display.h"
#include "logo_test_fixture.h"

namespace {

constexpr int kSize = 256;

class LogoTextureTest : public LogoTest {
 protected:
  void SetUp() override {
    LogoTest::SetUp();
    // Init may convert the embedded image in place; keep what it was.
    original.assign(LogoImage, LogoImage + kSize * kSize * 4);
  }

  // The texture's rows, `bytesPerTexel` bytes a texel, without the pitch.
  std::vector<BYTE> TextureBytes(int bytesPerTexel) const {
    D3DLOCKED_RECT locked = {};
    std::vector<BYTE> bytes(kSize * kSize * bytesPerTexel);
    EXPECT_GE(logo->texture->LockRect(0, &locked, nullptr, 0), 0);
    for (int y = 0; y < kSize; ++y)
      std::memcpy(&bytes[y * kSize * bytesPerTexel], static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch,
                  kSize * bytesPerTexel);
    logo->texture->UnlockRect(0);
    return bytes;
  }

  // The coverage of each credit line as the glyph canvas draws it.
  static std::vector<std::vector<BYTE>> CreditCoverage() {
    std::vector<std::vector<BYTE>> lines;
    GlyphCanvas canvas = {};
    SetUpGlyphCanvas(&canvas, kSize, 16);
    for (const char* line : {"", "Code: Tamrek", "Gfx: Olvanix", "Zik: Sumbrelo"}) {
      RasteriseGlyphLine(&canvas, line, 0);
      std::vector<BYTE> coverage;
      for (int r = 0; r < 16; ++r)
        for (int c = 0; c < kSize; ++c) coverage.push_back(GlyphCoverage(&canvas, c, r));
      lines.push_back(coverage);
    }
    ReleaseGlyphCanvas(&canvas);
    return lines;
  }

  // c / 17 rounded: 8 bits to 4.
  static unsigned Nibble(unsigned value) { return (value + 8) / 17; }

  std::vector<BYTE> original;
};

TEST_F(LogoTextureTest, TheLogoIsUploadedAsItIsWithTheCreditLinesBelowIt) {
  ASSERT_EQ(logo->Init(), 0);
  EXPECT_EQ(logo->textureFormat, D3DFMT_A8R8G8B8);
  const std::vector<BYTE> texels = TextureBytes(4);
  // Rows 0-127: the logo's two strips; rows 192-255: empty.
  EXPECT_TRUE(std::equal(texels.begin(), texels.begin() + 128 * kSize * 4, original.begin()));
  EXPECT_TRUE(std::all_of(texels.begin() + 192 * kSize * 4, texels.end(), [](BYTE b) { return b == 0; }));

  const auto coverage = CreditCoverage();
  EXPECT_EQ(logo->creditWidths[0], 0);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    if (k > 0) {
      EXPECT_GT(logo->creditWidths[k], 0);
      EXPECT_LE(logo->creditWidths[k], kSize);
    }
    int ink = 0;
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < kSize; ++c) {
        const BYTE level = coverage[k][r * kSize + c];
        const BYTE* texel = &texels[((128 + 16 * k + r) * kSize + c) * 4];
        ASSERT_TRUE(texel[0] == level && texel[1] == level && texel[2] == level && texel[3] == level) << c << "," << r;
        ink += level != 0;
      }
    EXPECT_EQ(ink > 0, k > 0);
  }
}

TEST_F(LogoTextureTest, Without32BitTexturesTheImageIsQuantisedToA4R4G4B4InPlace) {
  // The first upload fails at creation, or after it at the lock; either way
  // the 16-bit upload replaces it.
  for (offline::Call failing : {offline::Call::CreateTexture, offline::Call::TextureLockRect}) {
    SCOPED_TRACE(static_cast<int>(failing));
    if (logo->texture) {
      RemakeEffect();
      std::memcpy(LogoImage, original.data(), original.size());
    }
    offline::ScriptFailure(failing, 1);
    ASSERT_EQ(logo->Init(), 0);
    EXPECT_EQ(logo->textureFormat, D3DFMT_A4R4G4B4);

    const std::vector<BYTE> bytes = TextureBytes(2);
    auto word = [&](int c, int y) {
      const BYTE* texel = &bytes[(y * kSize + c) * 2];
      return static_cast<unsigned>(texel[0] | texel[1] << 8);
    };
    for (int y = 0; y < 128; ++y)
      for (int c = 0; c < kSize; ++c) {
        const BYTE* bgra = &original[(y * kSize + c) * 4];
        const unsigned expected =
            Nibble(bgra[3]) << 12 | Nibble(bgra[2]) << 8 | Nibble(bgra[1]) << 4 | Nibble(bgra[0]);
        ASSERT_EQ(word(c, y), expected) << c << "," << y;
      }
    // The embedded image now holds the same words in its first half.
    EXPECT_EQ(std::memcmp(LogoImage, bytes.data(), 128 * kSize * 2), 0);

    const auto coverage = CreditCoverage();
    int between = 0;
    for (int k = 0; k < 4; ++k)
      for (int r = 0; r < 16; ++r)
        for (int c = 0; c < kSize; ++c) {
          const unsigned n = Nibble(coverage[k][r * kSize + c]);
          ASSERT_EQ(word(c, 128 + 16 * k + r), n * 0x1111u) << k << ":" << c << "," << r;
          between += n > 0 && n < 15;
        }
    EXPECT_GT(between, 0);
  }
}

TEST_F(LogoTextureTest, InitFailsWhenNeitherFormatCanBeUploaded) {
  offline::ScriptFailure(offline::Call::CreateTexture, 1, 2);
  EXPECT_EQ(logo->Init(), -1);
  EXPECT_EQ(logo->logoQuads, nullptr);
}

TEST_F(LogoTextureTest, WhenTheTextureCannotBeLockedTheLinesAreMeasuredButNotDrawn) {
  offline::ScriptFailure(offline::Call::TextureLockRect, 2);  // the upload's lock is the first
  ASSERT_EQ(logo->Init(), 0);
  EXPECT_GT(logo->creditWidths[1], 0);
  const std::vector<BYTE> texels = TextureBytes(4);
  EXPECT_TRUE(std::all_of(texels.begin() + 128 * kSize * 4, texels.end(), [](BYTE b) { return b == 0; }));
}

TEST_F(LogoTextureTest, AVertexBufferThatCannotBeMadeOrLockedFailsInitAndKeepsWhatWasMade) {
  const struct {
    offline::Call call;
    int nth;
    int made;  // buffers present afterwards
  } cases[] = {
      {offline::Call::CreateVertexBuffer, 1, 0}, {offline::Call::CreateVertexBuffer, 2, 1},
      {offline::Call::CreateVertexBuffer, 3, 2}, {offline::Call::VertexBufferLock, 1, 1},
      {offline::Call::VertexBufferLock, 2, 2},   {offline::Call::VertexBufferLock, 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nth);
    // The destructor releases whatever the failed Init left.
    RemakeEffect();
    offline::ScriptFailure(c.call, c.nth);
    EXPECT_EQ(logo->Init(), -1);
    EXPECT_NE(logo->texture, nullptr);
    EXPECT_EQ((logo->logoQuads != nullptr) + (logo->band != nullptr) + (logo->creditQuad != nullptr), c.made);
  }
}

}  // namespace
