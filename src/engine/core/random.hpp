#pragma once
// The one random source of a run. Its own generator (xoshiro256**), so a seed gives
// the same draws on every platform.
#include <cstdint>

#include "engine/core/math.hpp"

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  // Whole number from [min, max); min when max <= min.
  int Range(int min, int max);
  // Real number from [min, max], both ends included.
  float Range(float min, float max);
  // Real number from [0, 1].
  float value() { return Range(0.0f, 1.0f); }
  Vector2 insideUnitCircle();

  uint64_t NextU64();

  // A stream of its own for draws that must not change the game's: seeded from a copy of
  // this source and `salt`, so this source does not move.
  Random Split(uint64_t salt) const {
    Random copy = *this;
    return Random(copy.NextU64() ^ salt);
  }

 private:
  // Uniform whole number from [0, bound).
  uint64_t Below(uint64_t bound);
  uint64_t s_[4]{};
};

}  // namespace engine
