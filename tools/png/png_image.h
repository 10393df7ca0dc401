// 8-bit PNG files for the tools: read at the size the caller expects, write
// grey, RGB or RGBA. Failures throw, naming the file and what went wrong.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The channels of a pixel, one byte each, in this order.
enum class PngFormat { kGrey, kRgb, kRgba };

// Small files for the committed assets; fast writes for the many frames
// of a capture.
enum class PngCompression { kSmall, kFast };

// The image at `path` converted to `format`, rows top first. Throws
// std::runtime_error when it cannot be read or is not width x height; the
// size is checked before any pixel is decoded.
std::vector<std::uint8_t> ReadPng(const std::string& path, unsigned width, unsigned height, PngFormat format);

// Writes width x height pixels of `format`, rows top first and packed.
// Throws std::invalid_argument when `pixels` is not exactly that many bytes
// and std::runtime_error when the file cannot be written.
void WritePng(const std::string& path, unsigned width, unsigned height, PngFormat format,
              std::span<const std::uint8_t> pixels, PngCompression compression = PngCompression::kSmall);
