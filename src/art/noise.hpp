#pragma once
// Deterministic randomness for generated art: the same seed gives the same numbers on
// every run and every standard library (no std distributions).
#include <cstdint>

namespace art {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint32_t Next();
  // Uniform in [0, 1).
  float Float();
  // Uniform in [lo, hi).
  float Range(float lo, float hi) { return lo + (hi - lo) * Float(); }
  // Uniform whole number in [lo, hi); lo when the range is empty.
  int Int(int lo, int hi);

 private:
  uint64_t state_;
};

// Hash of integer lattice coordinates to [0, 1).
float Hash2(int x, int y, uint32_t seed);

// Smooth value noise in [0, 1) that repeats every `period` lattice cells.
float ValueNoise(float x, float y, int period, uint32_t seed);

// Sum of octaves of tileable value noise; repeats every `period` cells of the first octave.
float Fbm(float x, float y, int period, int octaves, uint32_t seed);

// Distance to the nearest feature point of a tileable cell grid (Worley), in cell units.
float CellDistance(float x, float y, int period, uint32_t seed);

}  // namespace art
