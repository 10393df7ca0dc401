#include "random.h"

#include "runtime.h"

namespace {

constexpr int kStateWords = 624;
constexpr int kMiddleWord = 397;
constexpr std::uint32_t kMatrixA = 0x9908B0DFu;
constexpr std::uint32_t kUpperBit = 0x80000000u;
constexpr std::uint32_t kLowerBits = 0x7FFFFFFFu;
// The index of a generator that has never been seeded.
constexpr int kUnseeded = kStateWords + 1;
constexpr std::uint32_t kFirstSeed = 4357;

// The one generator of the program: the state words and the position of
// the next word to hand out (kUnseeded before the first draw).
struct Generator {
  std::uint32_t state[kStateWords];
  int index = kUnseeded;
};
Generator generator;

std::uint32_t Twist(std::uint32_t current, std::uint32_t next, std::uint32_t distant) {
  const std::uint32_t y = (current & kUpperBit) | (next & kLowerBits);
  return distant ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
}

void Regenerate() {
  std::uint32_t* state = generator.state;
  int k = 0;
  for (; k < kStateWords - kMiddleWord; ++k) state[k] = Twist(state[k], state[k + 1], state[k + kMiddleWord]);
  for (; k < kStateWords - 1; ++k)
    state[k] = Twist(state[k], state[k + 1], state[k + kMiddleWord - kStateWords]);
  state[kStateWords - 1] = Twist(state[kStateWords - 1], state[0], state[kMiddleWord - 1]);
}

std::uint32_t Temper(std::uint32_t y) {
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

// u in [0, 1]; the integer converts to float exactly.
float UnitDraw() { return static_cast<float>(rand15()) / 32767.0f; }

}  // namespace

void SeedRand15(std::uint32_t seed) {
  generator.state[0] = seed;
  for (int i = 1; i < kStateWords; ++i) generator.state[i] = 69069u * generator.state[i - 1];
  generator.index = kStateWords;
}

int rand15() {
  if (generator.index >= kStateWords) {
    if (generator.index == kUnseeded) SeedRand15(kFirstSeed);
    Regenerate();
    generator.index = 0;
  }
  const std::uint32_t y = generator.state[generator.index];
  ++generator.index;
  return static_cast<int>(Temper(y) & 0x7FFFu);
}

float RandomRamp(float x) {
  const float x2 = x * x;
  const float h = x2 / 2.0f;
  const float q = UnitDraw() * h;
  const float s = x2 - (q + q);
  return x - static_cast<float>(SquareRoot(s));
}

float RandomCauchy(float x) {
  // 4 * atan(6) to six figures (bits 0x40B3EC42); a quarter of it is the
  // angle whose tangent is 6.
  constexpr float kFourArcTanSix = 5.62259f;
  const float v = UnitDraw() * kFourArcTanSix;
  const float t = static_cast<float>(Tangent(v / 4.0f));
  return (t * x) / 6.0f;
}
