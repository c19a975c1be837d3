/*
 * Produces repeatable random numbers and tileable noise from integer hashing. Rng steps through a
 * sequence held in its state, while the noise functions keep no state and hash lattice cells with
 * Hash2. Wrapping cell indices before hashing makes opposite edges match, and Fbm layers
 * ValueNoise at doubling frequencies.
 */
#include "art/noise.hpp"

#include <algorithm>
#include <cmath>

namespace art {

uint32_t Rng::Next() {
  // SplitMix64, folded to 32 bits.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}

float Rng::Float() {
  // Keeps 24 bits, which a float holds exactly, so the largest result is 16777215 / 16777216 and
  // never rounds up to 1.
  return static_cast<float>(Next() >> 8) / 16777216.0f;
}

int Rng::Int(int lo, int hi) {
  if (hi <= lo) return lo;
  return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo));
}

float Hash2(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
               seed * 0xCB1AB31Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h >> 8) / 16777216.0f;
}

namespace {
int Wrap(int v, int period) {
  int r = v % period;
  // C++ remainders keep the sign of v, so -1 with period 8 is lifted to 7. period must be
  // positive.
  return r < 0 ? r + period : r;
}
float Smooth(float t) {
  return t * t * (3 - 2 * t);
}
}  // namespace

float ValueNoise(float x, float y, int period, uint32_t seed) {
  float fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float tx = Smooth(x - fx), ty = Smooth(y - fy);
  int x0 = Wrap(ix, period), x1 = Wrap(ix + 1, period);
  int y0 = Wrap(iy, period), y1 = Wrap(iy + 1, period);
  float a = Hash2(x0, y0, seed), b = Hash2(x1, y0, seed);
  float c = Hash2(x0, y1, seed), d = Hash2(x1, y1, seed);
  float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

float Fbm(float x, float y, int period, int octaves, uint32_t seed) {
  float sum = 0, amplitude = 0.5f, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += ValueNoise(x, y, period, seed + static_cast<uint32_t>(o) * 101u) * amplitude;
    total += amplitude;
    // The period doubles along with the coordinates, so each octave still repeats over the same
    // area.
    x *= 2, y *= 2, period *= 2, amplitude *= 0.5f;
  }
  return sum / total;
}

float CellDistance(float x, float y, int period, uint32_t seed) {
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float best = 10;
  for (int j = -1; j <= 1; ++j) {
    for (int i = -1; i <= 1; ++i) {
      int cx = ix + i, cy = iy + j;
      int wx = Wrap(cx, period), wy = Wrap(cy, period);
      // The hash takes the wrapped cell but the position the unwrapped one, so distances stay
      // correct across the seam.
      float px = cx + Hash2(wx, wy, seed), py = cy + Hash2(wx, wy, seed + 7u);
      float dx = px - x, dy = py - y;
      best = std::min(best, std::sqrt(dx * dx + dy * dy));
    }
  }
  return best;
}

}  // namespace art
