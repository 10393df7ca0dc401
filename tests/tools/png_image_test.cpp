// velkarion_png: what a file written in each format reads back as, and the
// failures the tools report.
#include "png_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// 3 x 2 pixels, so rows are neither a power of two nor square.
constexpr unsigned kWidth = 3;
constexpr unsigned kHeight = 2;

// Gives 1, 3 or 4 bytes per pixel, set to i × 37 + 5 kept to a byte, so neighbouring bytes differ
// and every channel is checked. Grey gives 5, 42, 79, 116, 153, 190. In RGB, byte 7 is 264, which
// wraps to 8.
std::vector<std::uint8_t> Pattern(PngFormat format) {
  const unsigned channels = format == PngFormat::kGrey ? 1 : format == PngFormat::kRgb ? 3 : 4;
  std::vector<std::uint8_t> pixels(kWidth * kHeight * channels);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 37 + 5);
  return pixels;
}

// Copies what() into a std::string, so messages compare with == and have rfind.
std::string Message(const std::exception& error) { return error.what(); }

class PngImage : public ::testing::Test {
 protected:
  // Each test has its own scratch folder, so these paths start out absent and are deleted with the
  // folder.
  std::string PathOf(const char* name) const { return (work / name).string(); }

  ScratchFolder work{"velkarion-png-test"};
};

TEST_F(PngImage, EveryFormatAndCompressionReadsBackAsWritten) {
  for (PngFormat format : {PngFormat::kGrey, PngFormat::kRgb, PngFormat::kRgba})
    for (PngCompression compression : {PngCompression::kSmall, PngCompression::kFast}) {
      SCOPED_TRACE(testing::Message() << "format " << static_cast<int>(format) << ", compression "
                                      << static_cast<int>(compression));
      // Each pass writes and reads the same file before the next pass writes it again.
      const std::string path = PathOf("image.png");
      WritePng(path, kWidth, kHeight, format, Pattern(format), compression);
      EXPECT_EQ(ReadPng(path, kWidth, kHeight, format), Pattern(format));
    }
}

TEST_F(PngImage, GreyReadAsRgbRepeatsEachGreyAndOpaqueRgbReadsWithFullAlpha) {
  const std::string grey = PathOf("grey.png");
  WritePng(grey, kWidth, kHeight, PngFormat::kGrey, Pattern(PngFormat::kGrey));
  const std::vector<std::uint8_t> rgb = ReadPng(grey, kWidth, kHeight, PngFormat::kRgb);
  const std::string opaque = PathOf("rgb.png");
  WritePng(opaque, kWidth, kHeight, PngFormat::kRgb, Pattern(PngFormat::kRgb));
  const std::vector<std::uint8_t> rgba = ReadPng(opaque, kWidth, kHeight, PngFormat::kRgba);
  for (unsigned i = 0; i < kWidth * kHeight; ++i) {
    const std::uint8_t level = Pattern(PngFormat::kGrey)[i];
    EXPECT_EQ(rgb[i * 3], level);
    EXPECT_EQ(rgb[i * 3 + 1], level);
    EXPECT_EQ(rgb[i * 3 + 2], level);
    for (unsigned c = 0; c < 3; ++c) EXPECT_EQ(rgba[i * 4 + c], Pattern(PngFormat::kRgb)[i * 3 + c]);
    EXPECT_EQ(rgba[i * 4 + 3], 255);
  }
}

TEST_F(PngImage, AnImageOfAnotherSizeIsRefusedWithBothSizes) {
  const std::string path = PathOf("image.png");
  WritePng(path, kWidth, kHeight, PngFormat::kGrey, Pattern(PngFormat::kGrey));
  try {
    // Width and height are swapped, so the message must name the file's 3x2 and the 2x3 that was
    // asked for.
    ReadPng(path, kHeight, kWidth, PngFormat::kGrey);
    FAIL() << "read an image of the wrong size";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(Message(error), path + " is 3x2, expected 2x3");
  }
}

TEST_F(PngImage, MissingOrNonPngFilesAreRefusedNamingTheFile) {
  const std::string text = PathOf("text.png");
  std::ofstream(text) << "This is a text file, long enough to hold a PNG signature.\n";
  for (const std::string& path : {PathOf("missing.png"), text}) {
    try {
      ReadPng(path, kWidth, kHeight, PngFormat::kRgb);
      FAIL() << "read " << path;
    } catch (const std::runtime_error& error) {
      // rfind from position 0 is a prefix test: the message must start with the path and a colon.
      EXPECT_EQ(Message(error).rfind(path + ": ", 0), 0u) << Message(error);
      // A message longer than the prefix alone carries a reason after it.
      EXPECT_GT(Message(error).size(), path.size() + 2) << "no reason given";
    }
  }
}

TEST_F(PngImage, AFileThatCannotBeCreatedIsReportedWithItsPath) {
  // The folder named here was never made inside the scratch folder, so the file cannot be opened.
  const std::string path = PathOf("no-such-directory/image.png");
  try {
    WritePng(path, kWidth, kHeight, PngFormat::kRgb, Pattern(PngFormat::kRgb));
    FAIL() << "wrote " << path;
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(Message(error).rfind("cannot write " + path + ": ", 0), 0u) << Message(error);
  }
}

TEST_F(PngImage, PixelsOfTheWrongLengthAreRefusedBeforeTheFileIsMade) {
  const std::string path = PathOf("image.png");
  // An RGB image of 3 x 2 needs 18 bytes. Both 17 and 19 must throw, and no file may be left
  // behind.
  for (std::size_t length : {kWidth * kHeight * 3 - 1, kWidth * kHeight * 3 + 1}) {
    const std::vector<std::uint8_t> pixels(length);
    EXPECT_THROW(WritePng(path, kWidth, kHeight, PngFormat::kRgb, pixels), std::invalid_argument) << length;
    EXPECT_FALSE(fs::exists(path)) << length;
  }
}

}  // namespace
