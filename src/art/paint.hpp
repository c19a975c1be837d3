#pragma once
// Painting distance shapes on a canvas with smooth (anti-aliased) edges, and the
// glossy "sticker" look shared by pictures, numbers, icons and emoji.
#include <functional>
#include <vector>

#include "art/canvas.hpp"
#include "art/sdf.hpp"

namespace art {

// Maps canvas pixels to shape space: `scale` pixels per unit, shape y up.
struct View {
  float centreX = 0, centreY = 0, scale = 1;
  // The square [-1, 1] x [-1, 1] filling a size x size canvas, minus `margin` pixels.
  static View Square(int size, float margin = 0);
  Vector2 ToShape(float px, float py) const {
    return {(px - centreX) / scale, (centreY - py) / scale};
  }
  float PixelSize() const { return 1.0f / scale; }
};

// Coverage of a pixel whose centre lies at distance d (shape units) from an edge.
inline float Coverage(float d, float pixelSize) {
  return engine::mathf::Clamp01(0.5f - d / pixelSize);
}

// Distances of one shape at every pixel centre, evaluated only near the shape.
class Field {
 public:
  Field(const Shape& shape, const View& view, int width, int height, float margin);
  float At(int x, int y) const { return values_[static_cast<size_t>(y) * width_ + x]; }
  // Bilinear sample at a pixel position (pixel centres at +0.5).
  float Sample(float px, float py) const;
  // Unit outward direction in shape space (y up).
  Vector2 Normal(int x, int y) const;
  // Min of two fields of the same size.
  void UnionWith(const Field& other);

 private:
  int width_, height_;
  float far_;
  std::vector<float> values_;
};

using Brush = std::function<Color(Vector2 p)>;
Brush Solid(Color c);
// Vertical gradient: `top` at y = y0, `bottom` at y = y1 (shape units).
Brush Vertical(Color top, Color bottom, float y0, float y1);
// Radial gradient from `inner` at `centre` to `outer` at `radius`.
Brush Radial(Color inner, Color outer, Vector2 centre, float radius);

// Paints a shape straight from its function, inside its bounds.
void Fill(Canvas& canvas, const View& view, const Shape& shape, const Brush& brush);
// Soft-edged fill: coverage falls off over `softness` shape units outside the edge.
void FillSoft(Canvas& canvas, const View& view, const Shape& shape, const Brush& brush,
              float softness);

// One coloured part of a sticker.
struct Layer {
  Shape shape;
  Color top, bottom;            // vertical gradient over the layer's height
  float shade = 1;              // strength of the rounded-edge lighting (0 = flat)
  float gloss = 0;              // strength of the white highlight crescent
  Color line = Color::clear();  // outline drawn just outside the layer
  float lineWidth = 0;
};

struct StickerStyle {
  Color outline{0.12f, 0.09f, 0.2f, 1};  // dark line around the whole sticker
  float outlineWidth = 0.06f;
  Color rim = Color::clear();  // second, outer border (white on the floor style)
  float rimWidth = 0;
  Vector2 shadowOffset{0.03f, -0.06f};
  float shadowBlur = 0.05f;
  float shadowAlpha = 0.3f;
};

Color Shade(Color c, float factor);  // factor > 1 lightens towards white, < 1 darkens
inline Color Mix(Color a, Color b, float t) {
  return Color::Lerp(a, b, engine::mathf::Clamp01(t));
}
Color Hex(uint32_t rgb, float alpha = 1);

void PaintSticker(Canvas& canvas, const View& view, const std::vector<Layer>& layers,
                  const StickerStyle& style);

// A plain layer with automatic gradient from one key colour.
Layer Tinted(Shape shape, Color colour, float gloss = 0.6f, float shade = 1);

}  // namespace art
