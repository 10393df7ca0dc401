// The Windows output: the system's wave-out device, fed by a mixing thread
// of our own. The device hands back each buffer it has played by signalling
// an event; the thread then mixes the next stretch of the song into it and
// queues it again, so a few buffers circulate for as long as the output is
// open. Stopping a song, or closing, waits for the thread only so long: one
// that does not let go in that time keeps its song and the device, so
// that Shutdown always gets through.
//
// The thread, its lock and its signals are Windows' own: the C++ runtime's
// threads would bring a thread library that needs Windows Vista.
#include <windows.h>
#include <mmsystem.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "music_output.h"
#include "wave_out_output.h"

namespace player {

namespace {

// Four buffers of about 23 ms each at 44.1 kHz: the device always has
// three queued while the thread refills the fourth, so a frame that takes
// a while to draw does not starve it.
constexpr int kBufferCount = 4;
constexpr int kBufferFrames = 1024;
// Mixing the free buffers takes a few milliseconds; a thread that has not
// let go of its song after this is stuck for good.
constexpr DWORD kStopDeadlineMs = 1000;

// What the output and its mixing thread share. Whoever lets go of it last
// closes the device: the output, or a thread it had to leave behind.
struct Device {
  Device() { InitializeCriticalSection(&lock); }

  ~Device() {
    if (handle) {
      waveOutReset(handle);  // hands every queued buffer back as done
      for (WAVEHDR& header : headers)
        if (header.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(handle, &header, sizeof header);
      waveOutClose(handle);
    }
    if (bufferDone) CloseHandle(bufferDone);
    if (roundDone) CloseHandle(roundDone);
    DeleteCriticalSection(&lock);
  }

  // Waits, so long at most, until `done()` holds, which the thread's rounds
  // change: false if it does not. Called and returns with the lock held.
  template <typename Done>
  bool WaitForRounds(Done done) {
    const DWORD start = GetTickCount();
    while (!done()) {
      const DWORD waited = GetTickCount() - start;  // unsigned: right across the counter's wrap
      if (waited >= kStopDeadlineMs) return false;
      LeaveCriticalSection(&lock);
      WaitForSingleObject(roundDone, kStopDeadlineMs - waited);
      EnterCriticalSection(&lock);
    }
    return true;
  }

  HWAVEOUT handle = nullptr;
  HANDLE bufferDone = nullptr;  // auto-reset: the device has played a buffer
  HANDLE roundDone = nullptr;   // auto-reset: the thread has put a song down
  std::array<WAVEHDR, kBufferCount> headers = {};
  std::array<std::vector<std::int16_t>, kBufferCount> samples;
  CRITICAL_SECTION lock;
  PlayerSong* wanted = nullptr;  // guarded by lock: mixed from the next round on
  PlayerSong* mixing = nullptr;  // guarded by lock: the song of the round under way
  bool closing = false;          // guarded by lock
};

class Locked {
 public:
  explicit Locked(Device& device) : lock_(device.lock) { EnterCriticalSection(&lock_); }
  ~Locked() { LeaveCriticalSection(&lock_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  CRITICAL_SECTION& lock_;
};

class WaveOutOutput final : public Output {
 public:
  static std::unique_ptr<Output> Open(int mixRate) {
    std::unique_ptr<WaveOutOutput> output(new WaveOutOutput);
    Device& device = *output->device_;
    device.bufferDone = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    device.roundDone = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!device.bufferDone || !device.roundDone) return nullptr;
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
    // The thread holds its own share of the device, handed over here.
    auto* share = new std::shared_ptr<Device>(output->device_);
    output->thread_ = CreateThread(nullptr, 0, MixUntilClosed, share, 0, nullptr);
    if (!output->thread_) {
      delete share;
      return nullptr;
    }
    return output;
  }

  ~WaveOutOutput() override {
    if (!thread_) return;
    Device& device = *device_;
    bool letGo;
    {
      Locked locked(device);
      device.closing = true;
      device.wanted = nullptr;
      letGo = device.WaitForRounds([&] { return device.mixing == nullptr; });
    }
    SetEvent(device.bufferDone);
    if (letGo) WaitForSingleObject(thread_, INFINITE);  // it sees `closing` at its next turn
    CloseHandle(thread_);
  }

  bool Play(PlayerSong* song) override {
    Hand(song);
    return true;
  }
  bool Stop() override { return Hand(nullptr); }

 private:
  WaveOutOutput() = default;

  // Makes `song` the one mixed from the thread's next round on, then waits,
  // so long at most, until the thread has put down the one it had: false
  // when it would not, and it keeps that one for good.
  bool Hand(PlayerSong* song) {
    Device& device = *device_;
    Locked locked(device);
    PlayerSong* const previous = device.wanted;
    device.wanted = song;
    if (!previous || previous == song) return true;
    return device.WaitForRounds([&] { return device.mixing != previous; });
  }

  // Each round fills the free buffers: every buffer starts out free (never
  // queued) and is free again once the device marks it done. Silence goes
  // out while no song plays, which keeps the device running without gaps.
  // The lock is not held while mixing, so a stop never waits on a song
  // longer than its deadline.
  static DWORD WINAPI MixUntilClosed(LPVOID handedOver) {
    const std::unique_ptr<std::shared_ptr<Device>> share(static_cast<std::shared_ptr<Device>*>(handedOver));
    Device* const device = share->get();
    for (;;) {
      PlayerSong* song;
      {
        Locked locked(*device);
        if (device->closing) return 0;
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
        Locked locked(*device);
        device->mixing = nullptr;
      }
      SetEvent(device->roundDone);
      WaitForSingleObject(device->bufferDone, INFINITE);
    }
  }

  std::shared_ptr<Device> device_ = std::make_shared<Device>();
  HANDLE thread_ = nullptr;
};

}  // namespace

std::unique_ptr<Output> CreateWaveOutOutput(int mixRate) { return WaveOutOutput::Open(mixRate); }

}  // namespace player
