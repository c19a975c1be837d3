/*
 * Expands one seed into four state words and derives integers, floats and points from them. Each
 * draw advances the shared state, and the rejection loops may take several, so adding or
 * reordering calls changes later results.
 */
#include "engine/core/random.hpp"

namespace engine {
namespace {

// Advances x through the reference, so Seed gets four different words even from seed 0. An
// all-zero state would yield zeros forever.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::Seed(uint64_t seed) {
  for (uint64_t& s : s_)
    s = SplitMix(seed);
}

uint64_t Random::NextU64() {
  uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

// bound must be above zero, as it is a divisor.
uint64_t Random::Below(uint64_t bound) {
  // Rejection keeps every value equally likely.
  uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  uint64_t r;
  do {
    r = NextU64();
  } while (r >= limit);
  return r % bound;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, because INT_MAX - INT_MIN does not fit an int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(Below(span)));
}

float Random::Range(float min, float max) {
  // The kSteps + 1 outcomes run from 0 to 2^24, so u can be exactly 1.
  constexpr uint64_t kSteps = 1u << 24;
  float u = static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
  float r = min + (max - min) * u;
  // Rounding must not step outside the closed range.
  float lo = min < max ? min : max, hi = min < max ? max : min;
  return r < lo ? lo : (r > hi ? hi : r);
}

Vector2 Random::insideUnitCircle() {
  while (true) {
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

}  // namespace engine
