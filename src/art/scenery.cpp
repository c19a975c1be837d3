/*
 * Builds the six worlds around the arena. Each set function fills in the plain values first,
 * paints a ground texture from the ground colour, lists its props and then scatters them at the
 * set's ground height. The spread rows name props by their index in that list, so list and rows
 * must change together. Scatter is seeded per set and tries the rows in order, so earlier rows get
 * the free space first.
 */
#include "art/scenery.hpp"

#include <cmath>
#include <functional>

#include "art/noise.hpp"
#include "art/paint.hpp"
#include "art/props.hpp"

namespace art {
namespace {

using namespace props;

// Ground texture: base colour, tileable noise and a detail function for specks.
engine::Image GroundTexture(Color base, float variation, uint32_t seed,
                            const std::function<Color(float u, float v, Color c)>& detail) {
  const int size = kGroundTextureSize;
  Canvas canvas(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Samples at pixel centres, so u and v stay strictly between 0 and 1.
      float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
      // Centred on zero so the noise both darkens and lightens: a noise value of 0.75 with
      // variation 0.16 gives a shade factor of 1.04.
      float n = Fbm(u * 4, v * 4, 4, 4, seed) - 0.5f;
      Color c = Shade(base, 1 + n * variation);
      canvas.At(x, y) = detail ? detail(u, v, c) : c;
    }
  }
  return canvas.ToImage();
}

// Specks: small cells that take a colour where the cell's random value is under `share`.
Color Specks(float u, float v, Color c, int cells, uint32_t seed, float share, Color speck) {
  // A whole number of cells spans the texture, so the pattern repeats without a seam.
  int cx = static_cast<int>(u * cells), cy = static_cast<int>(v * cells);
  float h = Hash2(cx, cy, seed);
  if (h > share) return c;
  float fx = u * cells - cx - 0.5f, fy = v * cells - cy - 0.5f;
  // A second hash sets the size, as h is already known to be small here. Hashes from 0 to 1 give
  // radii of 0.18 to 0.38 cells, under the half cell at which a disc would be cut off at the
  // border.
  float r = 0.18f + 0.2f * Hash2(cx, cy, seed + 1);
  return fx * fx + fy * fy < r * r ? speck : c;
}

// One row of Scatter's input: up to `count` copies of a prop, at distances and scales drawn
// between the limits.
struct Spread {
  int prop, count;
  float minRadius, maxRadius;
  float minScale, maxScale;
  float height = 0;  // above the ground (clouds, fireflies)
};

// The ground in front of the arena where the game's cameras stand and look down on the
// floor and on what falls from it: props on the ground keep out of it.
bool InCameraCorridor(Vector3 at, float groundHeight) {
  // All four limits must hold. With the ground at -8, a prop standing at (0, -8, -20) is inside,
  // one at z = 20 is not, and anything at y = -2 or higher passes.
  constexpr float kNearZ = -7, kHalfWidth = 10, kRadius = 26, kAboveGround = 6;
  return at.z < kNearZ && std::abs(at.x) < kHalfWidth && std::hypot(at.x, at.z) < kRadius &&
         at.y < groundHeight + kAboveGround;
}

// Scatters props in rings around the arena, keeping them apart and out of the cameras'
// corridor.
std::vector<PropPlacement> Scatter(const std::vector<Spread>& spreads, float groundHeight,
                                   uint32_t seed) {
  // Positions follow from the order of the draws, so a changed count, or an extra draw, also moves
  // everything placed later in the same set.
  Rng rng(seed);
  std::vector<PropPlacement> placed;
  for (const Spread& s : spreads) {
    for (int i = 0; i < s.count; ++i) {
      for (int attempt = 0; attempt < 24; ++attempt) {
        float angle = rng.Range(0, 2 * engine::kPi);
        // Even in radius, not in area, so props stand denser towards the inner edge of their ring.
        float radius = rng.Range(s.minRadius, s.maxRadius);
        float scale = rng.Range(s.minScale, s.maxScale);
        // Raised props vary by 1.5 units either way; a height of 0 keeps the prop on the ground
        // and draws no number.
        float lift = s.height > 0 ? s.height + rng.Range(-1.5f, 1.5f) : 0;
        Vector3 at{radius * std::sin(angle), groundHeight + lift, radius * std::cos(angle)};
        bool clear = !InCameraCorridor(at, groundHeight);
        for (const PropPlacement& p : placed) {
          float dx = p.position.x - at.x, dz = p.position.z - at.z;
          // Too close means under about 4.5 units apart on the ground plan and under 3 in height,
          // so a cloud can hang above a tree. Scale plays no part in this distance.
          if (dx * dx + dz * dz < 20 && std::abs(p.position.y - at.y) < 3) clear = false;
        }
        // A blocked spot is drawn again up to 24 times; after the last try the prop is left out,
        // so a row's count is an upper limit.
        if (!clear && attempt < 23) continue;
        if (clear) placed.push_back({s.prop, at, rng.Range(0, 360), scale});
        break;
      }
    }
  }
  return placed;
}

// The values are positional and follow the field order of Scenery: 6 is the tile size and -8 the
// ground height, replacing the default of -6.
Scenery Meadow() {
  Scenery s{
      "Meadow",      Hex(0x7ACB5A), {}, 6, -8, Hex(0x5EB8FF), Hex(0xCFEFFF), Hex(0xD8F0FF), 0.012f,
      Hex(0xFFF4DC), Hex(0x9CB8D8), {}, {}};
  s.groundTexture = GroundTexture(s.ground, 0.16f, 101, [](float u, float v, Color c) {
    // The ground colour is written out again because the function captures nothing; change it
    // together with the one above.
    c = Specks(u, v, c, 24, 7, 0.25f, Shade(Hex(0x7ACB5A), 1.2f));
    return Specks(u, v, c, 16, 9, 0.06f, Hex(0xFFF1A8));
  });
  s.props = {RoundTree(Hex(0x4FBF4A)),
             PineTree(Hex(0x2E9E5A), Color::clear()),
             Bush(Hex(0x5ACB5A), Hex(0xFF5E8A)),
             Flower(Hex(0xFF8AC8)),
             Stone(Hex(0xA5A9B4), 3),
             Cloud()};
  s.placements = Scatter({{0, 10, 15, 32, 1.35f, 2.10f},
                          {1, 8, 18, 36, 1.50f, 2.40f},
                          {2, 10, 13, 28, 1.20f, 1.95f},
                          {3, 16, 12, 24, 1.50f, 2.40f},
                          {4, 8, 13, 30, 1.05f, 2.25f},
                          {5, 7, 26, 44, 1.2f, 2.0f, 18}},
                         s.groundHeight, 11);
  return s;
}

Scenery Desert() {
  Scenery s{
      "Desert",      Hex(0xF2C77A), {}, 6, -8, Hex(0x5AA8F0), Hex(0xFFE6B8), Hex(0xFFE2B0), 0.014f,
      Hex(0xFFE8C0), Hex(0xC8A888), {}, {}};
  s.groundTexture = GroundTexture(s.ground, 0.1f, 202, [](float u, float v, Color c) {
    // Six whole waves along v, bent by one whole wave along u, so the ripples meet at the
    // texture's edges. The bend moves them by at most 0.15 of a wave.
    float ripple = std::sin((v * 6 + 0.15f * std::sin(u * 2 * engine::kPi)) * 2 * engine::kPi);
    c = Shade(c, 1 + 0.05f * ripple);
    // Comes after the ripples, so the specks keep one flat colour.
    return Specks(u, v, c, 28, 5, 0.12f, Shade(Hex(0xF2C77A), 0.8f));
  });
  s.props = {Cactus(Hex(0x4FAE5C), Hex(0xFF5EB8)), Mesa(Hex(0xD9825A)), Stone(Hex(0xD99A6A), 5),
             Stone(Hex(0xC8875A), 8), Cloud()};
  s.placements = Scatter({{0, 14, 13, 32, 1.35f, 2.10f},
                          {1, 5, 26, 42, 1.80f, 3.30f},
                          {2, 8, 13, 30, 1.05f, 2.40f},
                          {3, 6, 15, 34, 1.20f, 2.70f},
                          {4, 4, 28, 44, 1.2f, 1.8f, 19}},
                         s.groundHeight, 22);
  return s;
}

Scenery Glacier() {
  Scenery s{
      "Glacier",     Hex(0xEAF4FF), {}, 6, -8, Hex(0x7FB2F0), Hex(0xE8F4FF), Hex(0xE0EEFF), 0.016f,
      Hex(0xF0F6FF), Hex(0xA8C0E0), {}, {}};
  s.groundTexture = GroundTexture(s.ground, 0.08f, 303, [](float u, float v, Color c) {
    // Later layers win where specks overlap. The white ones sit on a finer grid, 4 pixels per
    // cell, so they come out smaller than the blue ones.
    c = Specks(u, v, c, 20, 3, 0.2f, Hex(0xD2E6FA));
    return Specks(u, v, c, 32, 4, 0.05f, Color::white());
  });
  s.props = {PineTree(Hex(0x2E7E6A), Hex(0xF7F9FC)),
             IceBlock(Hex(0xA8E4FF)),
             Snowman(),
             Crystal(Hex(0x7FD8FF)),
             Stone(Hex(0xB8C4D6), 12),
             Cloud()};
  s.placements = Scatter({{0, 14, 15, 36, 1.50f, 2.55f},
                          {1, 8, 13, 30, 1.20f, 2.25f},
                          {2, 3, 13, 22, 1.35f, 1.65f},
                          {3, 8, 14, 32, 1.20f, 2.40f},
                          {4, 6, 14, 32, 1.05f, 2.10f},
                          {5, 6, 26, 44, 1.2f, 2.0f, 18}},
                         s.groundHeight, 33);
  return s;
}

Scenery Candy() {
  Scenery s{
      "Candyland",   Hex(0xFFB8D9), {}, 6, -8, Hex(0xB89CFF), Hex(0xFFE0F0), Hex(0xFFE0F4), 0.013f,
      Hex(0xFFF0F8), Hex(0xD8B0D8), {}, {}};
  s.groundTexture = GroundTexture(s.ground, 0.08f, 404, [](float u, float v, Color c) {
    // The three layers share one grid and differ by seed, which picks other cells for each colour;
    // where two pick the same cell, the later one is painted on top.
    c = Specks(u, v, c, 18, 21, 0.08f, Hex(0x6FE0FF));
    c = Specks(u, v, c, 18, 22, 0.08f, Hex(0xFFE14A));
    return Specks(u, v, c, 18, 23, 0.08f, Color::white());
  });
  // The repeated designs differ only in colour and get their own rows below, which gives up to 12
  // lollipops and 16 gumdrops.
  s.props = {Lollipop(Hex(0xFF4D8A)),
             Lollipop(Hex(0x49C8F0)),
             Gumdrop(Hex(0x7ADC5A)),
             Gumdrop(Hex(0xB066FF)),
             Donut(Hex(0xFF8AC8)),
             Cupcake(Hex(0xFFF1FA)),
             Cloud()};
  s.placements = Scatter({{0, 6, 13, 30, 1.35f, 1.95f},
                          {1, 6, 13, 30, 1.35f, 1.95f},
                          {2, 8, 12, 28, 1.20f, 2.10f},
                          {3, 8, 12, 28, 1.20f, 2.10f},
                          {4, 6, 14, 32, 1.50f, 2.40f},
                          {5, 5, 15, 34, 1.50f, 2.40f},
                          {6, 7, 26, 44, 1.2f, 2.0f, 18}},
                         s.groundHeight, 44);
  return s;
}

Scenery NightPark() {
  Scenery s{
      "NightPark",   Hex(0x2E6A5A), {}, 6, -8, Hex(0x141A48), Hex(0x4A3A8A), Hex(0x2A2A5A), 0.02f,
      Hex(0xB8C8FF), Hex(0x3A4A7A), {}, {}};
  s.groundTexture = GroundTexture(s.ground, 0.18f, 505, [](float u, float v, Color c) {
    return Specks(u, v, c, 24, 31, 0.2f, Shade(Hex(0x2E6A5A), 1.15f));
  });
  s.props = {Lamp(Hex(0xFFE08A)),      Bench(),
             RoundTree(Hex(0x2A7A5A)), Bush(Hex(0x2E8A5A), Hex(0xFFE14A)),
             Firefly(Hex(0xE8FF8A)),   Stone(Hex(0x6A7088), 15)};
  // Fireflies float 1.5 to 4.5 above the ground. That is below the corridor's limit of 6, so they
  // keep out of the cameras' view too; those over 3 may hover above ground props.
  s.placements = Scatter({{0, 10, 12, 26, 1.50f, 1.80f},
                          {1, 6, 13, 24, 1.50f, 1.50f},
                          {2, 10, 16, 34, 1.35f, 2.25f},
                          {3, 8, 13, 28, 1.20f, 1.95f},
                          {4, 24, 11, 30, 1.0f, 1.6f, 3},
                          {5, 6, 14, 30, 1.05f, 1.95f}},
                         s.groundHeight, 55);
  return s;
}

Scenery Beach() {
  Scenery s{
      "Beach",       Hex(0xFFE2A8), {}, 6, -8, Hex(0x2EA8FF), Hex(0xB8F0FF), Hex(0xC8F4FF), 0.012f,
      Hex(0xFFF6E0), Hex(0x98C8E0), {}, {}};
  s.groundTexture = GroundTexture(s.ground, 0.09f, 606, [](float u, float v, Color c) {
    c = Specks(u, v, c, 26, 41, 0.1f, Hex(0xF5CF8A));
    // Sparse large spots: 12 x 12 cells at a share of 0.03 gives about four per texture.
    return Specks(u, v, c, 12, 42, 0.03f, Hex(0xFFB8A8));
  });
  s.props = {PalmTree(),  Umbrella(Hex(0xFF5E5E)), Umbrella(Hex(0x3DDC84)),
             BeachBall(), Starfish(Hex(0xFF8A5A)), Stone(Hex(0xC8B8A8), 18),
             Cloud()};
  s.placements = Scatter({{0, 12, 14, 34, 1.35f, 2.10f},
                          {1, 4, 13, 26, 1.50f, 1.80f},
                          {2, 4, 13, 26, 1.50f, 1.80f},
                          {3, 5, 12, 24, 1.50f, 1.50f},
                          {4, 10, 11, 24, 1.20f, 2.10f},
                          {5, 6, 14, 32, 1.05f, 2.25f},
                          {6, 6, 26, 44, 1.2f, 2.0f, 18}},
                         s.groundHeight, 66);
  return s;
}

}  // namespace

// The number of sets has to agree with kSceneryCount by hand. Each call paints all the textures
// anew, so keep the result instead of calling again.
std::vector<Scenery> GenerateSceneries() {
  return {Meadow(), Desert(), Glacier(), Candy(), NightPark(), Beach()};
}

}  // namespace art
