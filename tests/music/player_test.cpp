// The module player kit on its own: which callbacks it keeps, how a load
// uses its one file handle, what play and free need, and the two outputs:
// offline in step with presented frames, live through SDL's audio thread
// (with SDL's disk driver standing in for a sound card).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <d3d8.h>
#include <module_player.h>
#include <platform/backend.h>
#include <player_offline.h>

#include <xmp.h>

#include "music.h"
#include "recorded_music.h"
#include "tiny_modules.h"

namespace {

// Counts what the player does with the module source's handles.
struct HandleLog {
  int opens = 0;
  int closes = 0;
  const char* openedName = nullptr;
  void* opened = nullptr;
  void* closed = nullptr;
};
HandleLog handles;

void* CountingOpen(const char* name) {
  ++handles.opens;
  handles.openedName = name;
  return handles.opened = MemoryFileOpen(name);
}

void CountingClose(void* handle) {
  ++handles.closes;
  handles.closed = handle;
  MemoryFileClose(handle);
}

// A source of bytes that are no song at all.
const char kNotASong[] = "These bytes are not a tracker module of any kind, only text.";
struct TextReader {
  int position;
};
void* TextOpen(const char*) {
  ++handles.opens;
  return new TextReader{0};
}
void TextClose(void* handle) {
  ++handles.closes;
  delete static_cast<TextReader*>(handle);
}
int TextRead(void* buffer, int count, void* handle) {
  auto* reader = static_cast<TextReader*>(handle);
  const int left = static_cast<int>(sizeof kNotASong) - reader->position;
  const int copied = count < 0 ? 0 : count < left ? count : left;
  std::memcpy(buffer, kNotASong + reader->position, static_cast<std::size_t>(copied));
  reader->position += copied;
  return copied;
}
void TextSeek(void* handle, int offset, int mode) {
  auto* reader = static_cast<TextReader*>(handle);
  const int size = static_cast<int>(sizeof kNotASong);
  const int position = mode == 0 ? offset : mode == 1 ? reader->position + offset : size + offset;
  reader->position = position < 0 ? 0 : position > size ? size : position;
}
int TextTell(void* handle) { return static_cast<TextReader*>(handle)->position; }

void* NoHandle(const char*) {
  ++handles.opens;
  return nullptr;
}

// A module held by the test, read through the module source's own read,
// seek and tell with handles over it.
ModuleBytes heldModule;
void* HeldOpen(const char*) {
  ++handles.opens;
  return new MemoryFile{static_cast<std::int32_t>(heldModule.size()), 0, heldModule.data()};
}
void HeldClose(void* handle) {
  ++handles.closes;
  delete static_cast<MemoryFile*>(handle);
}
void InstallHeldModule(const ModuleBytes& module) {
  heldModule = module;
  PlayerInstallFileCallbacks(HeldOpen, HeldClose, MemoryFileRead, MemoryFileSeek, MemoryFileTell);
}

bool LibxmpLoads(const ModuleBytes& module) {
  xmp_context context = xmp_create_context();
  const bool loaded = xmp_load_module_from_memory(context, module.data(), static_cast<long>(module.size())) == 0;
  xmp_free_context(context);
  return loaded;
}

void InstallModuleSource() {
  PlayerInstallFileCallbacks(CountingOpen, CountingClose, MemoryFileRead, MemoryFileSeek, MemoryFileTell);
}

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SelectBackend(platform::Backend::Offline); }
};

TEST_F(PlayerTest, KeepsAllFiveCallbacksOrNone) {
  EXPECT_FALSE(PlayerInitOutput(44100, 0)) << "nothing installed";
  EXPECT_EQ(PlayerLoadSong(nullptr, nullptr), nullptr);

  for (int missing = 0; missing < 5; ++missing) {
    InstallModuleSource();
    ASSERT_TRUE(PlayerInitOutput(44100, 0));
    PlayerInstallFileCallbacks(missing == 0 ? nullptr : MemoryFileOpen, missing == 1 ? nullptr : MemoryFileClose,
                               missing == 2 ? nullptr : MemoryFileRead, missing == 3 ? nullptr : MemoryFileSeek,
                               missing == 4 ? nullptr : MemoryFileTell);
    EXPECT_FALSE(PlayerInitOutput(44100, 0)) << "callback " << missing << " missing";
    const int opensBefore = handles.opens;
    EXPECT_EQ(PlayerLoadSong(nullptr, nullptr), nullptr) << "callback " << missing << " missing";
    EXPECT_EQ(handles.opens, opensBefore) << "the earlier callbacks are gone too";
  }
}

TEST_F(PlayerTest, LoadsTheSongThroughOneHandleOpenedWithItsNameAndClosedOnce) {
  InstallModuleSource();
  const char* name = "soundtrack";
  PlayerSong* song = PlayerLoadSong(name, nullptr);
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(handles.opens, 1);
  EXPECT_EQ(handles.openedName, name);
  EXPECT_EQ(handles.closes, 1);
  EXPECT_EQ(handles.closed, handles.opened);
  EXPECT_TRUE(PlayerFreeSong(song));
  EXPECT_EQ(handles.closes, 1) << "the handle lives only during the load";
}

TEST_F(PlayerTest, ClosesItsHandleOnceWhenTheDataIsNoSong) {
  PlayerInstallFileCallbacks(TextOpen, TextClose, TextRead, TextSeek, TextTell);
  EXPECT_EQ(PlayerLoadSong(nullptr, nullptr), nullptr);
  EXPECT_EQ(handles.opens, 1);
  EXPECT_EQ(handles.closes, 1);
}

ModuleBytes OfFormat(ModuleBytes xm, int version) {
  xm[58] = static_cast<unsigned char>(version & 0xFF);
  xm[59] = static_cast<unsigned char>(version >> 8);
  return xm;
}

// What fuzzing found: libxmp loads it, then reads far outside its buffers
// while it plays. Format 0x4445; a header of 50 bytes, so the pattern
// header starts inside the order table, with a length of 0 and 256 rows;
// the file ends in its packed size.
ModuleBytes FuzzerFoundXm() {
  ModuleBytes xm = OfFormat(TinyXm(6, 125), 0x4445);
  xm[60] = 50;
  xm[61] = 0;
  xm[116] = 1;
  xm[118] = 0x15;
  xm.resize(119);
  return xm;
}

// libxmp would play modules of many formats, some of them forever without
// a sample, and XMs that promise more than they hold, reading past its own
// buffers; the kit takes whole XM songs only. Anything else fails as bytes
// that are no song do: nothing loaded, the one handle closed.
TEST_F(PlayerTest, LoadsXmSongsOnly) {
  const struct {
    const char* name;
    ModuleBytes module;
    bool libxmpLoads;
    bool xmSong;
  } cases[] = {
      {"XM", TinyXm(6, 125), true, true},
      {"Scream Tracker 3", TinyS3m(), true, false},
      {"DIGI Booster", TinyDigiBooster(), true, false},
      {"DIGI Booster that libxmp mixes forever", DigiBoosterMixedForever(), true, false},
      {"XM with BPM 0", TinyXm(6, 0), false, false},
      {"XM with BPM 0 by MED2XM, read as BPM 20", TinyXm(6, 0, "MED2XM"), true, false},
      {"XM in the older layout of format 0x0103", OfFormat(TinyXm(6, 125), 0x0103), true, false},
      {"XM of a format FT2 never wrote, cut off in its order table", FuzzerFoundXm(), true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(LibxmpLoads(c.module), c.libxmpLoads) << "the case is what it says";
    InstallHeldModule(c.module);
    handles = {};
    PlayerSong* song = PlayerLoadSong(nullptr, nullptr);
    EXPECT_EQ(song != nullptr, c.xmSong);
    EXPECT_EQ(handles.opens, 1);
    EXPECT_EQ(handles.closes, 1);
    if (song) {
      EXPECT_TRUE(PlayerFreeSong(song));
    }
  }
}

TEST_F(PlayerTest, LoadsNothingWhenTheOpenCallbackGivesNoHandle) {
  PlayerInstallFileCallbacks(NoHandle, TextClose, TextRead, TextSeek, TextTell);
  EXPECT_EQ(PlayerLoadSong(nullptr, nullptr), nullptr);
  EXPECT_EQ(handles.opens, 1);
  EXPECT_EQ(handles.closes, 0);
}

TEST_F(PlayerTest, PlaysOnlyALoadedSongOnAnOpenOutput) {
  PlayerCloseOutput();  // never opened: harmless
  InstallModuleSource();
  PlayerSong* song = PlayerLoadSong(nullptr, nullptr);
  ASSERT_NE(song, nullptr);
  EXPECT_FALSE(PlayerPlaySong(song)) << "no output yet";
  ASSERT_TRUE(PlayerInitOutput(44100, 0));
  EXPECT_FALSE(PlayerPlaySong(nullptr));
  EXPECT_TRUE(PlayerPlaySong(song));
  EXPECT_EQ(offline::PlayingPosition().order, 0);
  EXPECT_FALSE(PlayerFreeSong(nullptr));
  EXPECT_TRUE(PlayerFreeSong(song));
  EXPECT_EQ(offline::PlayingPosition().order, -1) << "a freed song is off the output";
  PlayerCloseOutput();
  PlayerCloseOutput();
}

// The capture tool's question at the end of a run: did the music play?
TEST_F(PlayerTest, SaysWhetherASongPlayedSinceTheOutputLastOpened) {
  InstallModuleSource();
  offline::FailPlayerOutput(true);
  EXPECT_FALSE(PlayerInitOutput(44100, 0));
  EXPECT_FALSE(offline::SongPlayed()) << "no output";
  offline::FailPlayerOutput(false);

  ASSERT_TRUE(PlayerInitOutput(44100, 0));
  PlayerSong* song = PlayerLoadSong(nullptr, nullptr);
  ASSERT_NE(song, nullptr);
  EXPECT_FALSE(offline::SongPlayed()) << "loaded, not played";
  ASSERT_TRUE(PlayerPlaySong(song));
  EXPECT_TRUE(offline::SongPlayed());
  PlayerFreeSong(song);
  PlayerCloseOutput();
  EXPECT_TRUE(offline::SongPlayed()) << "the song freed and the output closed";

  ASSERT_TRUE(PlayerInitOutput(44100, 0));
  EXPECT_FALSE(offline::SongPlayed()) << "an output opened anew";
  PlayerCloseOutput();
}

TEST_F(PlayerTest, TheOutputFaultMakesInitialisationFail) {
  InstallModuleSource();
  offline::FailPlayerOutput(true);
  EXPECT_FALSE(PlayerInitOutput(44100, 0));
  offline::FailPlayerOutput(false);
  EXPECT_TRUE(PlayerInitOutput(44100, 0));
}

TEST_F(PlayerTest, RejectsMixingRatesThePlayerCannotMix) {
  InstallModuleSource();
  EXPECT_FALSE(PlayerInitOutput(0, 0));
  EXPECT_FALSE(PlayerInitOutput(1000000, 0));
}

bool Silent(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i)
    if (samples[i] != 0) return false;
  return true;
}

// Offline, each Present renders the audio of one frame period of the
// virtual clock (735 stereo frames at 60 frames per second): silence while
// nothing plays, the song once it does.
TEST_F(PlayerTest, OfflineRendersInStepWithPresentedFrames) {
  IDirect3D8* direct3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(direct3d, nullptr);
  D3DPRESENT_PARAMETERS parameters = {};
  parameters.BackBufferWidth = 640;
  parameters.BackBufferHeight = 480;
  parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  IDirect3DDevice8* device = nullptr;
  ASSERT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                   &device),
            D3D_OK);

  InstallModuleSource();
  ASSERT_TRUE(PlayerInitOutput(44100, 0));
  PlayerSong* song = PlayerLoadSong(nullptr, nullptr);
  ASSERT_NE(song, nullptr);
  const RecordedMusic recording;
  const std::vector<std::int16_t>& music = recording.Samples();

  for (int frame = 0; frame < 30; ++frame) device->Present(nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(music.size(), 30u * 735 * 2);
  EXPECT_TRUE(Silent(music, 0, music.size()));

  ASSERT_TRUE(PlayerPlaySong(song));
  for (int frame = 0; frame < 90; ++frame) device->Present(nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(music.size(), 120u * 735 * 2);
  EXPECT_FALSE(Silent(music, 30u * 735 * 2, music.size()));
  // 1.5 s in, at 6 ticks of 20 ms a row, the song is on row 12 or so.
  EXPECT_EQ(offline::PlayingPosition().order, 0);
  EXPECT_NEAR(offline::PlayingPosition().row, 12, 1);

  PlayerFreeSong(song);
  PlayerCloseOutput();
  device->Release();
  direct3d->Release();
}

std::vector<std::int16_t> ReadSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// Live, the song plays by itself, mixed in the kit's thread and sent out
// through SDL's audio thread, from PlayerPlaySong until PlayerFreeSong,
// which returns only once the mixing thread let go of it.
TEST(PlayerLive, MixesTheSongInSdlsAudioThreadUntilFreed) {
  const std::string path = ::testing::TempDir() + "velkarion_player_live.raw";
  std::remove(path.c_str());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  platform::SelectBackend(platform::Backend::Live);

  InstallModuleSource();
  ASSERT_TRUE(PlayerInitOutput(44100, 0));
  PlayerSong* song = PlayerLoadSong(nullptr, nullptr);
  ASSERT_NE(song, nullptr);
  ASSERT_TRUE(PlayerPlaySong(song));
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_TRUE(PlayerFreeSong(song));
  PlayerCloseOutput();

  const std::vector<std::int16_t> samples = ReadSamples(path);
  EXPECT_GT(samples.size(), 44100u / 4) << "at least a quarter second of stereo";
  EXPECT_FALSE(Silent(samples, 0, samples.size()));
  std::remove(path.c_str());
}

}  // namespace
