// The Windows output: the system's wave-out device, fed by a mixing thread
// of our own. The device hands back each buffer it has played by signalling
// an event; the thread then mixes the next stretch of the song into it and
// queues it again, so a few buffers circulate for as long as the output is
// open.
#include <windows.h>
#include <mmsystem.h>

#include <array>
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

class WaveOutOutput final : public Output {
 public:
  static std::unique_ptr<Output> Open(int mixRate) {
    std::unique_ptr<WaveOutOutput> output(new WaveOutOutput);
    output->bufferDone_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!output->bufferDone_) return nullptr;
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = static_cast<DWORD>(mixRate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    if (waveOutOpen(&output->device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(output->bufferDone_), 0,
                    CALLBACK_EVENT) != MMSYSERR_NOERROR) {
      output->device_ = nullptr;
      return nullptr;
    }
    for (int i = 0; i < kBufferCount; ++i) {
      output->samples_[i].assign(kBufferFrames * 2, 0);
      WAVEHDR& header = output->headers_[i];
      header.lpData = reinterpret_cast<LPSTR>(output->samples_[i].data());
      header.dwBufferLength = kBufferFrames * 4;
      waveOutPrepareHeader(output->device_, &header, sizeof header);
    }
    output->thread_ = std::thread(&WaveOutOutput::MixUntilClosed, output.get());
    return output;
  }

  ~WaveOutOutput() override {
    if (thread_.joinable()) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
      }
      SetEvent(bufferDone_);
      thread_.join();
    }
    if (device_) {
      waveOutReset(device_);  // hands every queued buffer back as done
      for (WAVEHDR& header : headers_)
        if (header.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(device_, &header, sizeof header);
      waveOutClose(device_);
    }
    if (bufferDone_) CloseHandle(bufferDone_);
  }

  void Play(PlayerSong* song) override {
    std::lock_guard<std::mutex> lock(mutex_);
    mixing_ = song;
  }

  // The thread mixes only while holding the lock, and a mixing call always
  // ends, so once we have set no song under it, the thread has finished
  // with the old one.
  bool Stop() override {
    std::lock_guard<std::mutex> lock(mutex_);
    mixing_ = nullptr;
    return true;
  }

 private:
  WaveOutOutput() = default;

  // Every buffer starts out free (never queued) and is free again once the
  // device marks it done; silence goes out while no song plays, which keeps
  // the device running without gaps.
  void MixUntilClosed() {
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closing_) return;
        for (int i = 0; i < kBufferCount; ++i) {
          WAVEHDR& header = headers_[i];
          if (header.dwFlags & WHDR_INQUEUE) continue;
          if (mixing_)
            MixSong(mixing_, samples_[i].data(), kBufferFrames);
          else
            std::memset(samples_[i].data(), 0, kBufferFrames * 4);
          waveOutWrite(device_, &header, sizeof header);
        }
      }
      WaitForSingleObject(bufferDone_, INFINITE);
    }
  }

  HWAVEOUT device_ = nullptr;
  HANDLE bufferDone_ = nullptr;
  std::array<WAVEHDR, kBufferCount> headers_ = {};
  std::array<std::vector<std::int16_t>, kBufferCount> samples_;
  std::thread thread_;
  std::mutex mutex_;
  PlayerSong* mixing_ = nullptr;  // guarded by mutex_
  bool closing_ = false;          // guarded by mutex_
};

}  // namespace

std::unique_ptr<Output> CreateWaveOutOutput(int mixRate) { return WaveOutOutput::Open(mixRate); }

}  // namespace player
