// The soundtrack as a WAV file: 16-bit PCM, stereo. Throws
// std::runtime_error when it cannot write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// `samples`: interleaved left and right, `sampleRate` pairs a second.
void WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate);
