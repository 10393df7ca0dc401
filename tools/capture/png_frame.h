// A frame as an 8-bit RGB PNG file (the X byte of each pixel is not part
// of the picture). Throws std::runtime_error when it cannot write.
#pragma once

#include <cstdint>
#include <string>

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

// `pixels`: width x height words 0xXXRRGGBB, rows top first.
void WriteFramePng(const std::string& path, const std::uint32_t* pixels, int width, int height);
