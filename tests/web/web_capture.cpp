// velkarion-web-capture: the intro's WebAssembly on the offline backend
// under Node, started and stopped as velkarion-capture does it and on the
// same virtual clock (frame N shows the intro at N / 60 s), so its frames
// and soundtrack can be compared byte for byte with the native capture's.
//   velkarion-web-capture DIR SECONDS FRAME...
// writes DIR/frame-NNNNNN.bgr (640 x 480, blue, green, red bytes, rows top
// first) for each FRAME and DIR/music.s16 (the first SECONDS of the
// soundtrack, interleaved 16-bit little-endian stereo at 44,100 Hz).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <d3d8_offline.h>
#include <platform/backend.h>
#include <player_offline.h>
#include <win32_offline.h>

#include "frame_clock.h"
#include "intro.h"
#include "offline_intro.h"

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kMusicRate = 44100;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

std::string directory;
double musicSeconds = 0;
std::set<std::uint64_t> wanted;
int totalFrames = 0;
std::size_t musicSamples = 0;  // the first SECONDS of it
std::vector<std::int16_t> music;

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "velkarion-web-capture: %s\n", message.c_str());
  std::fflush(nullptr);
  std::_Exit(1);
}

void WriteFile(const std::string& path, const void* bytes, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) Fail("cannot write " + path);
  const bool written = std::fwrite(bytes, 1, size, file) == size;
  if (std::fclose(file) != 0 || !written) Fail("cannot write " + path);
}

void WriteFrame(const std::uint32_t* pixels, std::uint64_t framesPresented) {
  const std::uint64_t index = framesPresented - 1;
  if (!wanted.count(index)) return;
  std::vector<std::uint8_t> bgr(static_cast<std::size_t>(kWidth) * kHeight * 3);
  for (std::size_t i = 0; i < static_cast<std::size_t>(kWidth) * kHeight; ++i) {
    bgr[3 * i] = static_cast<std::uint8_t>(pixels[i]);
    bgr[3 * i + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
    bgr[3 * i + 2] = static_cast<std::uint8_t>(pixels[i] >> 16);
  }
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%06d.bgr", static_cast<int>(index));
  WriteFile(directory + name, bgr.data(), bgr.size());
}

void Finish() {
  if (!offline::SongPlayed()) Fail("the intro could not play its music");
  if (music.size() < musicSamples) Fail("the intro rendered less music than asked for");
  WriteFile(directory + "/music.s16", music.data(), music.size() * sizeof(std::int16_t));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: velkarion-web-capture DIR SECONDS FRAME...\n", stderr);
    return 2;
  }
  directory = argv[1];
  musicSeconds = std::atof(argv[2]);
  for (int i = 3; i < argc; ++i) wanted.insert(std::strtoull(argv[i], nullptr, 10));
  const int lastFrame = wanted.empty() ? -1 : static_cast<int>(*wanted.rbegin());
  totalFrames = std::max(lastFrame + 1, static_cast<int>(std::ceil(musicSeconds * kFramesPerSecond)));

  musicSamples = 2 * static_cast<std::size_t>(std::floor(musicSeconds * kMusicRate));
  music.reserve(musicSamples);
  offline::SetMusicSink([](const std::int16_t* samples, std::size_t count) {
    music.insert(music.end(), samples, samples + std::min(count, musicSamples - music.size()));
  });
  platform::SelectBackend(platform::Backend::Offline);
  offline::DrawOnlyFrames([](std::uint64_t frame) { return wanted.count(frame) != 0; });
  offline::SetFrameRate(kFramesPerSecond);
  offline::SetFrameCallback(WriteFrame);
  if (const char* failure = StartOfflineIntro(WithMusic::Yes))
    Fail(std::string("the intro could not start: ") + failure);
  for (int frame = 0; frame < totalFrames; ++frame) {
    FrameClock::Tick();
    ComposeFrame();
  }
  StopOfflineIntro();
  Finish();
}
