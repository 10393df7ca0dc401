// The committed assets are exactly what their generators write today, so no
// asset can drift from the code that makes it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"

namespace {

namespace fs = std::filesystem;

std::vector<char> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Generator {
  const char* executable;
  const char* asset;  // its file in assets/
};

void PrintTo(const Generator& generator, std::ostream* out) { *out << generator.asset; }

class AssetGenerators : public ::testing::TestWithParam<Generator> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/velkarion-assets-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    work = pattern;
  }
  void TearDown() override { fs::remove_all(work); }

  fs::path work;
};

TEST_P(AssetGenerators, WriteTheCommittedAssetByteForByte) {
  const Generator& generator = GetParam();
  const fs::path written = work / generator.asset;
  ASSERT_EQ(RunCommand({generator.executable, written.string()}, {}), 0) << generator.executable;
  const fs::path committed = fs::path(VELKARION_ASSETS_DIR) / generator.asset;
  // A PNG's bytes also depend on the zlib that compresses it.
  EXPECT_TRUE(ReadBytes(written) == ReadBytes(committed))
      << written << " differs from " << committed << "; if the generator's change is meant, run "
      << fs::path(generator.executable).filename() << " " << committed << " and commit the asset with it";
}

INSTANTIATE_TEST_SUITE_P(Assets, AssetGenerators,
                         ::testing::Values(Generator{VELKARION_LOGO_GENERATOR, "logo.png"},
                                           Generator{VELKARION_STAR_GENERATOR, "star.png"},
                                           Generator{VELKARION_COMPOSER, "song.xm"}),
                         [](const ::testing::TestParamInfo<Generator>& info) {
                           return fs::path(info.param.asset).stem().string();
                         });

}  // namespace
