/*
 * Draws a weighted index and a shuffled number sequence, both from the caller's random source.
 */
#include "game/match/random_draws.hpp"

#include "engine/core/log.hpp"

namespace game {

int RandomPercent::PickOne(engine::Random& random, const std::vector<float>& prob) {
  return PickOne(random.Range(0.0f, 1.0f), prob);
}

int RandomPercent::PickOne(float v, const std::vector<float>& prob) {
  // With weights 0.25 and 0.75, a draw of 0.5 leaves 0.25 after entry 0 and goes below 0 at entry
  // 1, giving 1; a draw of 0.25 stops at entry 0.
  int r = -1;
  while (v > 0) {
    if (r + 1 >= static_cast<int>(prob.size())) {
      engine::Log("RandomPercent: weights sum below the draw ", v, "; taking the last entry");
      break;
    }
    ++r;
    v -= prob[r];
  }
  return r;
}

std::vector<int> RandomWithoutRepeat::GenerateRandomNumbers(engine::Random& random, int count) {
  std::vector<int> left;
  for (int i = 0; i < count; ++i)
    left.push_back(i);
  std::vector<int> out;
  out.reserve(left.size());
  while (!left.empty()) {
    int pick = random.Range(0, static_cast<int>(left.size()));
    out.push_back(left[pick]);
    // Removing the taken entry rules out repeats.
    left.erase(left.begin() + pick);
  }
  return out;
}

}  // namespace game
