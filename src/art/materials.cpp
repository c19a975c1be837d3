/*
 * Paints one square texture per platform material from a base colour and a brightness pattern.
 * Each pattern function maps a texture coordinate to a small offset, and Texture adds that offset
 * to a bevelled rim and a soft sheen before shading the base colour. GeneratePlatformMaterials
 * walks the design table in order, so a row's place in the table is its platform value.
 */
#include "art/materials.hpp"

#include <cmath>
#include <functional>

#include "art/noise.hpp"
#include "art/paint.hpp"

namespace art {
namespace {

using engine::mathf::Clamp01;

// Pattern brightness offset at texture coordinates u, v in [0, 1).
using Pattern = std::function<float(float u, float v)>;

struct MaterialDesign {
  const char* name;
  uint32_t colour;
  Pattern pattern;
};

// Diagonal bands, lit where the sine is above 0.4, about 37% of each period. A whole 6 periods fit
// along each axis, so the bands meet across neighbouring tiles.
float Stripes(float u, float v) {
  return std::sin((u + v) * 2 * engine::kPi * 6) > 0.4f ? 0.05f : 0;
}

float Dots(float u, float v) {
  float fu = u * 6 - std::floor(u * 6) - 0.5f, fv = v * 6 - std::floor(v * 6) - 0.5f;
  int row = static_cast<int>(std::floor(v * 6));
  // Odd rows move by half a cell. At u = 0 an even row gives fu = -0.5, a cell edge, while an odd
  // row gives 0, the centre of a dot that continues at the right edge.
  if (row % 2) fu = u * 6 + 0.5f - std::floor(u * 6 + 0.5f) - 0.5f;
  return std::sqrt(fu * fu + fv * fv) < 0.16f ? 0.07f : 0;
}

float Checker(float u, float v) {
  int cu = static_cast<int>(u * 4), cv = static_cast<int>(v * 4);
  return ((cu + cv) % 2) ? 0.045f : -0.01f;
}

float Waves(float u, float v) {
  float w = std::sin((v * 5 + 0.08f * std::sin(u * 2 * engine::kPi * 3)) * 2 * engine::kPi);
  return w > 0.75f ? 0.06f : 0;
}

float Diamonds(float u, float v) {
  float du = std::abs(u * 4 - std::floor(u * 4) - 0.5f),
        dv = std::abs(v * 4 - std::floor(v * 4) - 0.5f);
  // du + dv is 0 at a cell's centre and 1 at its corners, so the centre is lit, the outer area
  // darkened and a thin ring left plain.
  return du + dv < 0.3f ? 0.05f : (du + dv > 0.46f ? -0.02f : 0);
}

float StoneGrain(float u, float v) {
  float cells = CellDistance(u * 5, v * 5, 5, 11);
  float grain = Fbm(u * 8, v * 8, 8, 3, 5) - 0.5f;
  return grain * 0.12f + (cells < 0.08f ? -0.06f : 0);
}

float WoodGrain(float u, float v) {
  int plank = static_cast<int>(v * 4);
  float offset = Hash2(plank, 0, 3) * 3;
  // The offset and the last argument both depend on the plank, so the four planks do not share one
  // grain.
  float grain = Fbm(u * 2 + offset, v * 24, 2, 3, 9 + static_cast<uint32_t>(plank));
  float seam = std::abs(v * 4 - std::round(v * 4)) < 0.025f ? -0.12f : 0;
  return (grain - 0.5f) * 0.16f + seam + (plank % 2 ? 0.02f : -0.02f);
}

float IceFacets(float u, float v) {
  float d = CellDistance(u * 4, v * 4, 4, 21);
  float shine = std::abs(u - v - 0.1f) < 0.05f ? 0.08f : 0;
  return (d - 0.4f) * 0.12f + shine;
}

const MaterialDesign kDesigns[kPlatformMaterialCount] = {
    {"Mint", 0x5FD9A8, Stripes},      {"Sunflower", 0xFFCF4A, Dots},
    {"Coral", 0xFF7F6B, Checker},     {"Sky", 0x69B8FF, Waves},
    {"Lavender", 0xB08CF0, Diamonds}, {"Stone", 0xA5A9B4, StoneGrain},
    {"Wood", 0xC98B52, WoodGrain},    {"Ice", 0xBFEFFF, IceFacets},
};

engine::Image Texture(const MaterialDesign& design) {
  const int size = kMaterialSize;
  Canvas canvas(size, size);
  Color base = Hex(design.colour);
  const float border = 7;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Sampled at pixel centres, so u and v stay below 1 and the integer casts in the patterns
      // stay within their cells.
      float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
      float shade = 1 + design.pattern(u, v);
      // Bevel: lit top and left rim, shaded bottom and right rim, dark seam at the edge.
      float left = x + 0.5f, top = y + 0.5f, right = size - left, bottom = size - top;
      float edge = std::min({left, top, right, bottom});
      if (edge < border) {
        // Runs from 1 at the rim to 0 at 7 pixels in. For edge = 0.5, t is about 0.93: a lit side
        // gains 0.17 and a shaded one loses 0.19, before the seam below takes another 0.17 from
        // either.
        float t = 1 - edge / border;
        bool lit = std::min(left, top) < std::min(right, bottom);
        shade += lit ? 0.18f * t : -0.2f * t;
      }
      if (edge < 1.5f) shade -= 0.25f * (1.5f - edge) / 1.5f;
      // A faint sheen across the middle keeps flat colours from looking dead.
      shade += 0.04f * (1 - Clamp01(std::abs(u + v - 0.8f) * 2));
      canvas.At(x, y) = Shade(base, shade);
    }
  }
  return canvas.ToImage();
}

}  // namespace

std::vector<PlatformMaterial> GeneratePlatformMaterials() {
  std::vector<PlatformMaterial> materials;
  for (const MaterialDesign& d : kDesigns) {
    materials.push_back({d.name, Hex(d.colour), Shade(Hex(d.colour), 0.7f), Texture(d)});
  }
  return materials;
}

}  // namespace art
