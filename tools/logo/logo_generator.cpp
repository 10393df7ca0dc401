// Draws the intro's logo and writes it as an RGBA PNG:
//   logo_generator <output.png>
// The word VELKARION, 280 x 64: slanted bold capitals filled with a sunset
// gradient (pale gold at the top through orange to magenta at the foot),
// a dark violet outline and a soft blue-violet glow around it. The shape is
// in the alpha channel; the colour channels are filled everywhere (outside
// the glow they hold the glow's colour), so filtering never pulls in black.
// Run it by hand; the build lays the committed PNG out into the texture.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <vector>

#include "letter_shapes.h"
#include "png_image.h"

namespace {

constexpr int kWidth = 280;
constexpr int kHeight = 64;
constexpr double kCapTop = 13;
constexpr double kCapHeight = 38;
// Subsamples per pixel along each axis for the anti-aliasing.
constexpr int kSubsamples = 6;
constexpr double kOutlineWidth = 1.6;
// The glow fades with distance beyond the outline: alpha = peak·e^(−d/decay).
constexpr double kGlowPeak = 0.7;
constexpr double kGlowDecay = 2.6;

struct Colour {
  double r, g, b;
};

Colour Mix(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

constexpr Colour kOutline = {0.16, 0.03, 0.24};
constexpr Colour kGlow = {0.35, 0.45, 1.0};

// The fill, by height within the caps (0 top, 1 foot): a light top half
// that warms to orange, a thin bright seam, then deep orange to magenta.
Colour FillAt(double y) {
  const double t = std::clamp((y - kCapTop) / kCapHeight, 0.0, 1.0);
  constexpr Colour top = {1.0, 0.97, 0.78};
  constexpr Colour middle = {1.0, 0.72, 0.22};
  constexpr Colour seam = {1.0, 0.92, 0.55};
  constexpr Colour lower = {0.98, 0.45, 0.10};
  constexpr Colour foot = {0.85, 0.12, 0.45};
  if (t < 0.5) return Mix(top, middle, t / 0.5);
  if (t < 0.54) return Mix(seam, lower, (t - 0.5) / 0.04);
  return Mix(lower, foot, (t - 0.54) / 0.46);
}

struct Sample {
  Colour premultiplied;
  double alpha;
};

// Fill over outline over glow at one point.
Sample SampleAt(const std::vector<Shape>& word, double x, double y) {
  if (Inside(word, x, y)) {
    const Colour fill = FillAt(y);
    return {fill, 1.0};
  }
  const double distance = DistanceToOutline(word, x, y);
  if (distance <= kOutlineWidth) return {kOutline, 1.0};
  const double glow = kGlowPeak * std::exp(-(distance - kOutlineWidth) / kGlowDecay);
  return {{kGlow.r * glow, kGlow.g * glow, kGlow.b * glow}, glow};
}

std::uint8_t ToByte(double value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); }

std::vector<std::uint8_t> DrawLogo() {
  const std::vector<Shape> word = WordShapes(kWidth / 2.0, kCapTop, kCapHeight);
  std::vector<std::uint8_t> pixels(kWidth * kHeight * 4);
  for (int row = 0; row < kHeight; ++row) {
    for (int column = 0; column < kWidth; ++column) {
      Colour sum = {0, 0, 0};
      double alpha = 0;
      for (int sy = 0; sy < kSubsamples; ++sy)
        for (int sx = 0; sx < kSubsamples; ++sx) {
          const Sample sample =
              SampleAt(word, column + (sx + 0.5) / kSubsamples, row + (sy + 0.5) / kSubsamples);
          sum = {sum.r + sample.premultiplied.r, sum.g + sample.premultiplied.g, sum.b + sample.premultiplied.b};
          alpha += sample.alpha;
        }
      // Unpremultiplied colour; where nothing shows, the glow's colour.
      const Colour colour = alpha > 0 ? Colour{sum.r / alpha, sum.g / alpha, sum.b / alpha} : kGlow;
      std::uint8_t* pixel = &pixels[(row * kWidth + column) * 4];
      pixel[0] = ToByte(colour.r);
      pixel[1] = ToByte(colour.g);
      pixel[2] = ToByte(colour.b);
      pixel[3] = ToByte(alpha / (kSubsamples * kSubsamples));
    }
  }
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: logo_generator <output.png>\n");
    return 2;
  }
  try {
    WritePng(argv[1], kWidth, kHeight, PngFormat::kRgba, DrawLogo());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "logo_generator: %s\n", error.what());
    return 1;
  }
  return 0;
}
