// The music the offline output renders, kept in memory while a test looks
// at it (the output itself keeps nothing).
#pragma once

#include <cstdint>
#include <vector>

#include <player_offline.h>

class RecordedMusic {
 public:
  RecordedMusic() {
    offline::SetMusicSink([this](const std::int16_t* samples, std::size_t count) {
      samples_.insert(samples_.end(), samples, samples + count);
    });
  }
  ~RecordedMusic() { offline::SetMusicSink(nullptr); }
  RecordedMusic(const RecordedMusic&) = delete;
  RecordedMusic& operator=(const RecordedMusic&) = delete;

  const std::vector<std::int16_t>& Samples() const { return samples_; }

 private:
  std::vector<std::int16_t> samples_;
};
