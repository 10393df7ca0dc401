// The Windows output: the system's wave-out device, fed by a mixing thread
// of our own. The device hands back each buffer it has played by signalling
// an event; the thread then mixes the next stretch of the song into it and
// queues it again, so a few buffers circulate for as long as the output is
// open. Stopping a song, or closing, waits for the thread only so long: one
// that does not let go in that time keeps its song and the device, so
// that Shutdown always gets through.
#include <windows.h>
#include <mmsystem.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "music_output.h"

namespace player {

namespace {

// Four buffers of about 23 ms each at 44.1 kHz: the device always has
// three queued while the thread refills the fourth, so a frame that takes
// a while to draw does not starve it.
constexpr int kBufferCount = 4;
constexpr int kBufferFrames = 1024;
// Mixing the free buffers takes a few milliseconds; a thread that has not
// let go of its song after this is stuck for good.
constexpr auto kStopDeadline = std::chrono::seconds(1);

// What the output and its mixing thread share. Whoever lets go of it last
// closes the device: the output, or a thread it had to leave behind.
struct Device {
  ~Device() {
    if (handle) {
      waveOutReset(handle);  // hands every queued buffer back as done
      for (WAVEHDR& header : headers)
        if (header.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(handle, &header, sizeof header);
      waveOutClose(handle);
    }
    if (bufferDone) CloseHandle(bufferDone);
  }

  HWAVEOUT handle = nullptr;
  HANDLE bufferDone = nullptr;
  std::array<WAVEHDR, kBufferCount> headers = {};
  std::array<std::vector<std::int16_t>, kBufferCount> samples;
  std::mutex mutex;
  std::condition_variable letGo;  // the thread has put a song down
  PlayerSong* wanted = nullptr;   // guarded by mutex: mixed from the next round on
  PlayerSong* mixing = nullptr;   // guarded by mutex: the song of the round under way
  bool closing = false;           // guarded by mutex
};

class WaveOutOutput final : public Output {
 public:
  static std::unique_ptr<Output> Open(int mixRate) {
    std::unique_ptr<WaveOutOutput> output(new WaveOutOutput);
    Device& device = *output->device_;
    device.bufferDone = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!device.bufferDone) return nullptr;
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = static_cast<DWORD>(mixRate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    if (waveOutOpen(&device.handle, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(device.bufferDone), 0,
                    CALLBACK_EVENT) != MMSYSERR_NOERROR) {
      device.handle = nullptr;
      return nullptr;
    }
    for (int i = 0; i < kBufferCount; ++i) {
      device.samples[i].assign(kBufferFrames * 2, 0);
      WAVEHDR& header = device.headers[i];
      header.lpData = reinterpret_cast<LPSTR>(device.samples[i].data());
      header.dwBufferLength = kBufferFrames * 4;
      waveOutPrepareHeader(device.handle, &header, sizeof header);
    }
    output->thread_ = std::thread(MixUntilClosed, output->device_);
    return output;
  }

  ~WaveOutOutput() override {
    if (!thread_.joinable()) return;
    Device& device = *device_;
    bool letGo;
    {
      std::unique_lock<std::mutex> lock(device.mutex);
      device.closing = true;
      device.wanted = nullptr;
      letGo = device.letGo.wait_for(lock, kStopDeadline, [&] { return device.mixing == nullptr; });
    }
    SetEvent(device.bufferDone);
    if (letGo)
      thread_.join();  // it sees `closing` at its next turn
    else
      thread_.detach();
  }

  void Play(PlayerSong* song) override { Hand(song); }
  bool Stop() override { return Hand(nullptr); }

 private:
  WaveOutOutput() = default;

  // Makes `song` the one mixed from the thread's next round on, then waits,
  // so long at most, until the thread has put down the one it had: false
  // when it would not, and it keeps that one for good.
  bool Hand(PlayerSong* song) {
    Device& device = *device_;
    std::unique_lock<std::mutex> lock(device.mutex);
    PlayerSong* const previous = device.wanted;
    device.wanted = song;
    if (!previous || previous == song) return true;
    return device.letGo.wait_for(lock, kStopDeadline, [&] { return device.mixing != previous; });
  }

  // Each round fills the free buffers: every buffer starts out free (never
  // queued) and is free again once the device marks it done. Silence goes
  // out while no song plays, which keeps the device running without gaps.
  // The lock is not held while mixing, so a stop never waits on a song
  // longer than its deadline.
  static void MixUntilClosed(std::shared_ptr<Device> device) {
    for (;;) {
      PlayerSong* song;
      {
        std::lock_guard<std::mutex> lock(device->mutex);
        if (device->closing) return;
        song = device->mixing = device->wanted;
      }
      for (int i = 0; i < kBufferCount; ++i) {
        WAVEHDR& header = device->headers[i];
        if (header.dwFlags & WHDR_INQUEUE) continue;
        if (song)
          MixSong(song, device->samples[i].data(), kBufferFrames);
        else
          std::memset(device->samples[i].data(), 0, kBufferFrames * 4);
        waveOutWrite(device->handle, &header, sizeof header);
      }
      {
        std::lock_guard<std::mutex> lock(device->mutex);
        device->mixing = nullptr;
      }
      device->letGo.notify_all();
      WaitForSingleObject(device->bufferDone, INFINITE);
    }
  }

  std::shared_ptr<Device> device_ = std::make_shared<Device>();
  std::thread thread_;
};

}  // namespace

std::unique_ptr<Output> CreateWaveOutOutput(int mixRate) { return WaveOutOutput::Open(mixRate); }

}  // namespace player
