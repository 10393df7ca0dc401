// The committed assets are exactly what their generators write today, so no
// asset can drift from the code that makes it; the composer's account of
// its song holds.
#include <gtest/gtest.h>
#include <xmp.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"
#include "scratch_folder.h"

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
  ScratchFolder work{"velkarion-assets"};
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

// The release records the song's first pass: the composer's figure for its
// length must be the one libxmp plays.
TEST(Composer, StatesTheSongsFirstPassAsLibxmpTimesIt) {
  ChildProcess composer({VELKARION_COMPOSER, "--seconds"}, {});
  ASSERT_EQ(composer.WaitForExit(10.0), 0) << composer.Stderr();
  const double stated = std::stod(composer.Stdout());

  xmp_context context = xmp_create_context();
  const std::string song = (fs::path(VELKARION_ASSETS_DIR) / "song.xm").string();
  ASSERT_EQ(xmp_load_module(context, song.c_str()), 0);
  ASSERT_EQ(xmp_start_player(context, 44100, 0), 0);
  xmp_frame_info info;
  xmp_get_frame_info(context, &info);
  xmp_end_player(context);
  xmp_release_module(context);
  xmp_free_context(context);

  EXPECT_GT(info.total_time, 60000) << "a whole song, not one order";
  EXPECT_NEAR(stated * 1000.0, info.total_time, 5.0);
}
