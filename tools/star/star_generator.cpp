// Draws the galaxy's star sprite and writes it as an 8-bit grey PNG:
//   star_generator <output.png>
// The sprite is a thin, anti-aliased sparkle on black, 32 x 32, that fills
// rows 6 to 25: a long vertical spike, a shorter horizontal one, four short
// diagonals and a tiny bright core. Spikes fade towards their tips so the
// additively blended, spinning sprites glow at the centre and twinkle at
// the edges. Run it by hand; the build only converts the committed PNG.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <vector>

#include "png_image.h"

namespace {

constexpr int kSize = 32;
// Subsamples per pixel along each axis for the anti-aliasing.
constexpr int kSubsamples = 8;
// The centre of the figure in pixel units (pixel (c, r) covers [c, c+1) x
// [r, r+1)): the middle of pixel (15, 15), so the vertical and horizontal
// spikes are each one crisp pixel wide. The vertical spike reaches up to
// the top of row 6 and down to the middle of row 25.
constexpr double kCentre = 15.5;
constexpr double kLineHalfWidth = 0.5;
constexpr double kCoreRadius = 1.25;

struct Spike {
  double dx, dy;       // unit direction from the centre
  double length;       // pixels from the centre to the tip
  double brightness;   // at the centre; falls off towards the tip
};

constexpr double kDiagonal = 0.70710678118654752;

const Spike kSpikes[] = {
    {0, -1, 9.5, 1.0},   {0, 1, 10.0, 1.0},                                                       // vertical
    {-1, 0, 8.0, 0.9},   {1, 0, 8.0, 0.9},                                                        // horizontal
    {kDiagonal, kDiagonal, 5.0, 0.6},   {-kDiagonal, kDiagonal, 5.0, 0.6},                        // diagonals
    {kDiagonal, -kDiagonal, 5.0, 0.6},  {-kDiagonal, -kDiagonal, 5.0, 0.6},
};

// Brightness of the figure at a point, before anti-aliasing.
double FigureAt(double x, double y) {
  const double px = x - kCentre;
  const double py = y - kCentre;
  double value = std::hypot(px, py) <= kCoreRadius ? 1.0 : 0.0;
  for (const Spike& spike : kSpikes) {
    const double along = px * spike.dx + py * spike.dy;
    const double across = std::fabs(px * spike.dy - py * spike.dx);
    if (along < 0 || along > spike.length || across > kLineHalfWidth) continue;
    // Linear fade to a quarter at the tip, so the tips stay visible.
    value += spike.brightness * (1.0 - 0.75 * along / spike.length);
  }
  return std::min(value, 1.0);
}

std::vector<std::uint8_t> DrawSprite() {
  std::vector<std::uint8_t> pixels(kSize * kSize);
  for (int row = 0; row < kSize; ++row) {
    for (int column = 0; column < kSize; ++column) {
      double sum = 0;
      for (int sy = 0; sy < kSubsamples; ++sy)
        for (int sx = 0; sx < kSubsamples; ++sx)
          sum += FigureAt(column + (sx + 0.5) / kSubsamples, row + (sy + 0.5) / kSubsamples);
      const double coverage = sum / (kSubsamples * kSubsamples);
      pixels[row * kSize + column] = static_cast<std::uint8_t>(std::lround(coverage * 255));
    }
  }
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: star_generator <output.png>\n");
    return 2;
  }
  try {
    WritePng(argv[1], kSize, kSize, PngFormat::kGrey, DrawSprite());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "star_generator: %s\n", error.what());
    return 1;
  }
  return 0;
}
