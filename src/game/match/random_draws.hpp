#pragma once
// The two small random functions of the match.
#include <vector>

#include "engine/core/random.hpp"

namespace game {

class RandomPercent {
 public:
  // Weighted draw: v from [0, 1], then the first index whose running sum of weights
  // reaches v. A draw of exactly 0 gives -1. Weights that sum to less than v stop at
  // the last index instead of running past the array.
  static int PickOne(engine::Random& random, const std::vector<float>& prob);
  // The same rule for a given draw v.
  static int PickOne(float v, const std::vector<float>& prob);
};

class RandomWithoutRepeat {
 public:
  // A random order of 0 .. count - 1: repeatedly take a uniformly chosen remaining
  // entry. Empty for count <= 0.
  static std::vector<int> GenerateRandomNumbers(engine::Random& random, int count);
};

}  // namespace game
