/*
 * Colours are stored premultiplied by alpha, which lets painting, layering and shrinking be plain
 * weighted sums. Blend takes a straight colour and converts it on the way in, Composite reads
 * pixels that are already premultiplied, and ToImage divides alpha out again at the end.
 */
#include "art/canvas.hpp"

#include <cmath>

namespace art {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * height, Color::clear()) {}

// The caller keeps x and y inside the canvas, as nothing is clipped here. Opaque red at coverage
// 0.5 on a clear pixel stores (0.5, 0, 0, 0.5).
void Canvas::Blend(int x, int y, Color c, float coverage) {
  float a = c.a * coverage;
  if (a <= 0) return;
  Color& d = At(x, y);
  float k = 1 - a;
  d = {c.r * a + d.r * k, c.g * a + d.g * k, c.b * a + d.b * k, a + d.a * k};
}

// Parts that hang over an edge are skipped, so negative offsets are fine.
void Canvas::Composite(const Canvas& over, int ox, int oy, float opacity) {
  for (int y = 0; y < over.height_; ++y) {
    int ty = y + oy;
    if (ty < 0 || ty >= height_) continue;
    for (int x = 0; x < over.width_; ++x) {
      int tx = x + ox;
      if (tx < 0 || tx >= width_) continue;
      Color s = over.At(x, y);
      Color& d = At(tx, ty);
      float k = 1 - s.a * opacity;
      d = {s.r * opacity + d.r * k, s.g * opacity + d.g * k, s.b * opacity + d.b * k,
           s.a * opacity + d.a * k};
    }
  }
}

// Needs a factor of at least 1; leftover columns and rows are dropped, so 10 pixels by 4 give 2.
Canvas Canvas::Downsampled(int factor) const {
  Canvas out(width_ / factor, height_ / factor);
  float inv = 1.0f / static_cast<float>(factor * factor);
  for (int y = 0; y < out.height_; ++y) {
    for (int x = 0; x < out.width_; ++x) {
      Color sum = Color::clear();
      for (int j = 0; j < factor; ++j) {
        for (int i = 0; i < factor; ++i) {
          const Color& s = At(x * factor + i, y * factor + j);
          sum = {sum.r + s.r, sum.g + s.g, sum.b + s.b, sum.a + s.a};
        }
      }
      out.At(x, y) = {sum.r * inv, sum.g * inv, sum.b * inv, sum.a * inv};
    }
  }
  return out;
}

namespace {
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(engine::mathf::Clamp01(v) * 255.0f));
}
}  // namespace

engine::Image Canvas::ToImage() const {
  engine::Image image{width_, height_, std::vector<uint8_t>(pixels_.size() * 4)};
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Color& p = pixels_[i];
    float a = engine::mathf::Clamp01(p.a);
    // Near-zero alpha gives transparent black instead of a huge quotient.
    float inv = a > 1e-6f ? 1.0f / a : 0.0f;
    image.rgba[i * 4 + 0] = ToByte(p.r * inv);
    image.rgba[i * 4 + 1] = ToByte(p.g * inv);
    image.rgba[i * 4 + 2] = ToByte(p.b * inv);
    image.rgba[i * 4 + 3] = ToByte(a);
  }
  return image;
}

}  // namespace art
