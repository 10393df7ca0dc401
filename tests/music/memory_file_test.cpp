// The module source: reads and seeks over the embedded song, including the
// corners a careless reader would get wrong (reads that run off the end,
// negative counts and offsets, counts so large that position + count wraps).
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "assets.h"
#include "music.h"

namespace {

// Fill byte for fresh buffers: any byte a read did not write still holds it, so a test can tell
// exactly where a read stopped.
constexpr unsigned char kUntouched = 0xEE;

class MemoryFileTest : public ::testing::Test {
 protected:
  // Each test gets its own handle at position zero and closes it in TearDown; the name passed does
  // not matter, as the handles test below shows.
  void SetUp() override { file = MemoryFileOpen(nullptr); }
  void TearDown() override { MemoryFileClose(file); }

  // The module size as an int, the type in which read, seek and tell all count.
  int Size() const { return static_cast<int>(SongModuleSize); }
  std::vector<unsigned char> Buffer(std::size_t bytes) const { return std::vector<unsigned char>(bytes, kUntouched); }

  void* file = nullptr;
};

TEST_F(MemoryFileTest, OpensOnTheWholeModuleAtPositionZero) {
  // Casting the handle shows that it points at SongModule itself and spans all of it.
  const auto* handle = static_cast<const MemoryFile*>(file);
  EXPECT_EQ(handle->size, Size());
  EXPECT_EQ(handle->data, SongModule);
  EXPECT_EQ(MemoryFileTell(file), 0);
}

TEST_F(MemoryFileTest, AReadRunningPastTheEndCopiesWhatIsLeftThenNothing) {
  // Four bytes before the end, a read of ten returns 4 and fills only buffer[0..3]; a second read
  // then returns 0, writes nothing and leaves the position at the end.
  MemoryFileSeek(file, Size() - 4, 0);
  std::vector<unsigned char> buffer = Buffer(10);
  EXPECT_EQ(MemoryFileRead(buffer.data(), 10, file), 4);
  EXPECT_EQ(std::memcmp(buffer.data(), SongModule + Size() - 4, 4), 0);
  for (int i = 4; i < 10; ++i) EXPECT_EQ(buffer[i], kUntouched) << i;
  EXPECT_EQ(MemoryFileTell(file), Size());

  buffer = Buffer(10);
  EXPECT_EQ(MemoryFileRead(buffer.data(), 10, file), 0);
  EXPECT_EQ(buffer, Buffer(10));
  EXPECT_EQ(MemoryFileTell(file), Size());
}

TEST_F(MemoryFileTest, AReadEndingExactlyAtTheEndCopiesAllItAskedFor) {
  MemoryFileSeek(file, Size() - 10, 0);
  std::vector<unsigned char> buffer = Buffer(10);
  EXPECT_EQ(MemoryFileRead(buffer.data(), 10, file), 10);
  EXPECT_EQ(std::memcmp(buffer.data(), SongModule + Size() - 10, 10), 0);
  EXPECT_EQ(MemoryFileTell(file), Size());
}

TEST_F(MemoryFileTest, ReadsFollowOneAnotherThroughTheModule) {
  std::vector<unsigned char> whole = Buffer(SongModuleSize);
  int copied = 0;
  // Pieces of 17, 1, 300, 4096, 0 and 9000 bytes, then one read of the whole size, must join into
  // the module byte for byte. The last read asks for more than is left, so it must stop at the
  // end.
  for (int piece : {17, 1, 300, 4096, 0, 9000})
    copied += MemoryFileRead(whole.data() + copied, piece, file);
  copied += MemoryFileRead(whole.data() + copied, Size(), file);
  EXPECT_EQ(copied, Size());
  EXPECT_EQ(std::memcmp(whole.data(), SongModule, SongModuleSize), 0);
}

TEST_F(MemoryFileTest, ANegativeCountCopiesNothingAndKeepsThePosition) {
  // A count of -5 must copy nothing rather than be taken as a huge length.
  MemoryFileSeek(file, 100, 0);
  std::vector<unsigned char> buffer = Buffer(16);
  EXPECT_EQ(MemoryFileRead(buffer.data(), -5, file), 0);
  EXPECT_EQ(buffer, Buffer(16));
  EXPECT_EQ(MemoryFileTell(file), 100);
}

// 100 + INT_MAX wraps in 32 bits; the read must still stop at the end.
TEST_F(MemoryFileTest, AHugeCountStopsAtTheEnd) {
  MemoryFileSeek(file, 100, 0);
  std::vector<unsigned char> buffer = Buffer(SongModuleSize);
  EXPECT_EQ(MemoryFileRead(buffer.data(), INT_MAX, file), Size() - 100);
  EXPECT_EQ(std::memcmp(buffer.data(), SongModule + 100, SongModuleSize - 100), 0);
  // Size() - 100 bytes are copied, so the byte just after them must still hold the fill.
  EXPECT_EQ(buffer[Size() - 100], kUntouched);
  EXPECT_EQ(MemoryFileTell(file), Size());
}

// Anchor kEnd makes `expected` an offset from Size(), so cases need not know the module's length.
enum Anchor { kStart, kEnd };

struct SeekCase {
  const char* name;
  int from;
  int offset;
  int mode;
  Anchor anchor;  // where `expected` counts from
  int expected;
};

// Lets gtest print a failing case by its name.
void PrintTo(const SeekCase& c, std::ostream* out) { *out << c.name; }

class MemoryFileSeekTest : public MemoryFileTest, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(MemoryFileSeekTest, LandsWhereTheModeSaysWithinTheModule) {
  const SeekCase& c = GetParam();
  // Seeking to `from` in mode 0 first gives modes 1 and the unknown ones a known starting point.
  MemoryFileSeek(file, c.from, 0);
  MemoryFileSeek(file, c.offset, c.mode);
  EXPECT_EQ(MemoryFileTell(file), (c.anchor == kEnd ? Size() : 0) + c.expected);
}

// Mode 0 counts from the start, 1 from the position and 2 from the end, and each result is clamped
// into 0..Size(). Modes 3 and 255 leave the position at 100, while 0x100 acts as mode 0 (giving 7)
// and 0x201 as mode 1 (giving 107), so only the low byte of the mode counts. INT_MAX onwards from
// 100 stops at the end, and INT_MIN from 100 stops at 0.
INSTANTIATE_TEST_SUITE_P(
    Modes, MemoryFileSeekTest,
    ::testing::Values(SeekCase{"FromTheStart", 50, 1234, 0, kStart, 1234},
                      SeekCase{"FromTheStartBeyondTheEnd", 50, 1 << 20, 0, kEnd, 0},
                      SeekCase{"Onwards", 100, 23, 1, kStart, 123},
                      SeekCase{"Back", 100, -30, 1, kStart, 70},
                      SeekCase{"OnwardsPastTheEnd", 100, INT_MAX, 1, kEnd, 0},
                      SeekCase{"FromTheEnd", 50, -10, 2, kEnd, -10},
                      SeekCase{"ToTheEnd", 50, 0, 2, kEnd, 0},
                      SeekCase{"BeyondTheEndFromTheEnd", 50, 5, 2, kEnd, 0},
                      SeekCase{"UnknownMode3", 100, 7, 3, kStart, 100},
                      SeekCase{"UnknownMode255", 100, 7, 255, kStart, 100},
                      SeekCase{"Mode0x100IsMode0", 100, 7, 0x100, kStart, 7},
                      SeekCase{"Mode0x201IsMode1", 100, 7, 0x201, kStart, 107},
                      SeekCase{"BeforeTheStart", 100, -1, 0, kStart, 0},
                      SeekCase{"BackBeforeTheStart", 100, -101, 1, kStart, 0},
                      SeekCase{"FarBackBeforeTheStart", 100, INT_MIN, 1, kStart, 0},
                      SeekCase{"BeforeTheStartFromTheEnd", 100, INT_MIN, 2, kStart, 0}),
    [](const ::testing::TestParamInfo<SeekCase>& info) { return std::string(info.param.name); });

// Handles keep separate positions. A second handle, opened with a name, starts at 0 and reads the
// 17-byte XM signature, and seeking it to the end leaves the first handle at 17.
TEST(MemoryFileHandles, ReadIndependentlyEachFromTheStart) {
  void* first = MemoryFileOpen(nullptr);
  unsigned char head[17];
  ASSERT_EQ(MemoryFileRead(head, 17, first), 17);

  void* second = MemoryFileOpen("ignored");
  EXPECT_EQ(MemoryFileTell(second), 0);
  unsigned char signature[17];
  ASSERT_EQ(MemoryFileRead(signature, 17, second), 17);
  EXPECT_EQ(std::memcmp(signature, "Extended Module: ", 17), 0);
  EXPECT_EQ(MemoryFileTell(first), 17);

  MemoryFileSeek(second, 0, 2);
  EXPECT_EQ(MemoryFileTell(first), 17);
  MemoryFileClose(second);
  MemoryFileClose(first);
}

}  // namespace
