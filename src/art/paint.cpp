/*
 * Paints distance shapes by turning each pixel centre into shape space, reading its distance to
 * the edge and converting that into coverage for a blend. Fill and FillSoft call the shape
 * directly, while PaintSticker first stores each layer's distances in a Field, because shadow,
 * borders, lighting and gloss read them repeatedly. The union of those fields gives the shadow and
 * borders for the whole sticker; the layers are then painted over it in list order. Shape space
 * has y up and the canvas has y down, so conversions flip the sign.
 */
#include "art/paint.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "art/parallel.hpp"

namespace art {

using engine::mathf::Clamp01;

// Size 128 with margin 4 gives centre 64 and scale 60, so x = 1 lands on pixel 124. The margin
// must stay below half the size, since the scale is later divided by.
View View::Square(int size, float margin) {
  float half = static_cast<float>(size) * 0.5f;
  return {half, half, half - margin};
}

namespace {

// A field of this many pixels or more samples in bands on worker threads.
constexpr int64_t kPixelsPerBand = 32 * 1024;
constexpr int64_t kMaxBands = 6;

struct PixelBox {
  int x0, y0, x1, y1;  // inclusive-exclusive
};

// Pixels that bounds r can touch, padded by one for edge smoothing and clipped to the canvas. The
// top row comes from max.y because y flips. Bounds off the canvas give an empty or inverted box,
// which the loops simply skip.
PixelBox ToPixels(const Rect& r, const View& v, int w, int h) {
  int x0 = static_cast<int>(std::floor(v.centreX + r.min.x * v.scale)) - 1;
  int x1 = static_cast<int>(std::ceil(v.centreX + r.max.x * v.scale)) + 1;
  int y0 = static_cast<int>(std::floor(v.centreY - r.max.y * v.scale)) - 1;
  int y1 = static_cast<int>(std::ceil(v.centreY - r.min.y * v.scale)) + 1;
  return {std::max(x0, 0), std::max(y0, 0), std::min(x1, w), std::min(y1, h)};
}

float SmoothStep(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

}  // namespace

// Pixels outside the expanded bounds keep far_, a distance large enough to count as well outside.
// The margin must therefore cover the widest border or shadow read from the field, or it will be
// cut off at the box.
Field::Field(const Shape& shape, const View& view, int width, int height, float margin)
    : width_(width), height_(height), far_(margin * 4 + 1) {
  values_.assign(static_cast<size_t>(width) * height, far_);
  PixelBox box = ToPixels(shape.bounds.Expanded(margin), view, width, height);
  auto rows = [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      for (int x = box.x0; x < box.x1; ++x) {
        values_[static_cast<size_t>(y) * width + x] = shape(view.ToShape(x + 0.5f, y + 0.5f));
      }
    }
  };
  // Large fields sample in bands of rows on worker threads; every pixel is its own.
  const int boxRows = std::max(box.y1 - box.y0, 0);
  const int64_t area = static_cast<int64_t>(boxRows) * std::max(box.x1 - box.x0, 0);
  // Splitting starts at two bands' worth, 65,536 pixels. A 300 x 300 box gets 2 bands, and 512 x
  // 512 would get 8 but is capped at 6. The shape is then called from several threads at once.
  const size_t bands =
      area >= kPixelsPerBand * 2
          ? static_cast<size_t>(std::min<int64_t>(area / kPixelsPerBand, kMaxBands))
          : 1;
  if (bands == 1) {
    rows(box.y0, box.y1);
    return;
  }
  // A band writes into values_ and returns only a 0, so a result kept from an earlier slice could
  // not refill the rows of a new field.
  PauseSlicing together;  // the bands share the canvas: made again, all of them, if need be
  EachInParallel(bands, [&](size_t band) {
    const int b = static_cast<int>(band), n = static_cast<int>(bands);
    // Multiplying before dividing makes neighbouring bands meet exactly: 100 rows in 3 bands split
    // at 33 and 66, and the last ends at 100.
    rows(box.y0 + boxRows * b / n, box.y0 + boxRows * (b + 1) / n);
    return 0;
  });
}

float Field::Sample(float px, float py) const {
  // Shifts to a grid where whole numbers are pixel centres: 10.5 reads pixel 10 alone, 11 averages
  // pixels 10 and 11. Neighbours off the canvas count as far_.
  float fx = px - 0.5f, fy = py - 0.5f;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  auto at = [this](int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return far_;
    return At(x, y);
  };
  float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

Vector2 Field::Normal(int x, int y) const {
  int xl = std::max(x - 1, 0), xr = std::min(x + 1, width_ - 1);
  int yu = std::max(y - 1, 0), yd = std::min(y + 1, height_ - 1);
  // Distance grows outward, so its gradient points out of the shape. The rows are subtracted upper
  // minus lower to give y up; at the canvas border the clamped neighbours make it a one-sided
  // difference.
  Vector2 g{At(xr, y) - At(xl, y), At(x, yu) - At(x, yd)};
  return g.normalized();
}

void Field::UnionWith(const Field& other) {
  for (size_t i = 0; i < values_.size(); ++i)
    values_[i] = std::min(values_[i], other.values_[i]);
}

Brush Solid(Color c) {
  return [c](Vector2) { return c; };
}

Brush Vertical(Color top, Color bottom, float y0, float y1) {
  // Captured by value, so the brush may outlive the call. With y0 = 1 and y1 = -1, a point at 0.5
  // is a quarter of the way to bottom; y0 and y1 must differ.
  return [=](Vector2 p) { return Mix(top, bottom, Clamp01((y0 - p.y) / (y0 - y1))); };
}

Brush Radial(Color inner, Color outer, Vector2 centre, float radius) {
  return [=](Vector2 p) { return Mix(inner, outer, Clamp01((p - centre).magnitude() / radius)); };
}

void Fill(Canvas& canvas, const View& view, const Shape& shape, const Brush& brush) {
  FillSoft(canvas, view, shape, brush, 0);
}

void FillSoft(Canvas& canvas, const View& view, const Shape& shape, const Brush& brush,
              float softness) {
  float px = view.PixelSize();
  PixelBox box = ToPixels(shape.bounds.Expanded(softness), view, canvas.Width(), canvas.Height());
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) {
      Vector2 p = view.ToShape(x + 0.5f, y + 0.5f);
      float d = shape(p);
      // The soft ramp starts one pixel inside the edge and reaches zero at softness outside, which
      // is why the box was expanded by it. Zero softness takes the one-pixel edge instead, as
      // SmoothStep needs a real span.
      float cov = softness > 0 ? 1 - SmoothStep(-px, softness, d) : Coverage(d, px);
      if (cov > 0) canvas.Blend(x, y, brush(p), cov);
    }
  }
}

Color Shade(Color c, float f) {
  if (f >= 1) return Mix(c, {1, 1, 1, c.a}, Clamp01(f - 1));
  // Darker tones also get richer, so yellow deepens to gold rather than olive: each
  // channel is scaled by about c^k, which pulls weak channels down more.
  float k = (1 - f) * 1.2f;
  // At f = 0.82, a full channel becomes 0.82 but 0.5 becomes about 0.37 rather than 0.41. The max
  // stops weak channels from going negative when f is near zero.
  auto deepen = [k, f](float v) { return v * std::max(0.0f, 1 - k * (1 - v)) * f; };
  return {deepen(c.r), deepen(c.g), deepen(c.b), c.a};
}

Color Hex(uint32_t rgb, float alpha) {
  return Color::FromBytes(static_cast<int>((rgb >> 16) & 255), static_cast<int>((rgb >> 8) & 255),
                          static_cast<int>(rgb & 255), static_cast<int>(std::lround(alpha * 255)));
}

Layer Tinted(Shape shape, Color colour, float gloss, float shade) {
  // Layer stores shade before gloss, the reverse of this function's parameters.
  Layer layer{std::move(shape), Shade(colour, 1.18f), Shade(colour, 0.82f), shade, gloss};
  return layer;
}

namespace {

// Light from the upper left, in shape space.
const Vector2 kLight = Vector2{-0.55f, 0.83f}.normalized();

void PaintLayer(Canvas& canvas, const View& view, const Layer& layer, const Field& field) {
  float px = view.PixelSize();
  int w = canvas.Width(), h = canvas.Height();
  PixelBox box = ToPixels(layer.shape.bounds.Expanded(layer.lineWidth + 2 * px), view, w, h);
  float top = layer.shape.bounds.max.y, bottom = layer.shape.bounds.min.y;
  float size = std::max(top - bottom, layer.shape.bounds.max.x - layer.shape.bounds.min.x);
  float bevel = std::max(0.12f * size, 3 * px);
  float glossInset = 0.07f * size, glossShift = 0.1f * size;
  // Also covers the layer's inside; the body painted afterwards hides that and leaves a ring of
  // lineWidth.
  if (layer.line.a > 0 && layer.lineWidth > 0) {
    for (int y = box.y0; y < box.y1; ++y) {
      for (int x = box.x0; x < box.x1; ++x) {
        float cov = Coverage(field.At(x, y) - layer.lineWidth, px);
        if (cov > 0) canvas.Blend(x, y, layer.line, cov);
      }
    }
  }
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) {
      float d = field.At(x, y);
      float cov = Coverage(d, px);
      if (cov <= 0) continue;
      Vector2 p = view.ToShape(x + 0.5f, y + 0.5f);
      Color c = Mix(layer.top, layer.bottom, Clamp01((top - p.y) / std::max(top - bottom, 1e-4f)));
      if (layer.shade > 0) {
        // Runs from 1 at the edge to 0 at bevel depth, so only the rim is lit. Sides facing the
        // light brighten by up to 45% and those turned away darken by up to 35%, times shade.
        float edge = 1 - SmoothStep(0, bevel, -d);
        float lit = Vector2::Dot(field.Normal(x, y), kLight);
        c = Shade(c, 1 + layer.shade * edge * (lit > 0 ? 0.45f * lit : 0.35f * lit));
      }
      if (layer.gloss > 0) {
        float inner = Coverage(d + glossInset, px);
        // Reads the field up and to the left, which acts like a copy of the shape moved down and
        // right. What lies inside the inset shape but outside that copy is the crescent at the
        // upper left.
        float shifted =
            field.Sample(x + 0.5f - glossShift * view.scale, y + 0.5f - glossShift * view.scale);
        float cut = Coverage(-(shifted + glossInset * 0.5f), px * 3);
        float g = inner * cut * layer.gloss * 0.55f;
        c = Mix(c, {1, 1, 1, c.a}, g);
      }
      canvas.Blend(x, y, c, cov);
    }
  }
}

}  // namespace

void PaintSticker(Canvas& canvas, const View& view, const std::vector<Layer>& layers,
                  const StickerStyle& style) {
  if (layers.empty()) return;
  int w = canvas.Width(), h = canvas.Height();
  float px = view.PixelSize();
  float shadowReach = style.shadowAlpha > 0
                          ? style.shadowBlur + std::max(std::abs(style.shadowOffset.x),
                                                        std::abs(style.shadowOffset.y))
                          : 0;
  // Must reach as far as anything drawn from the fields. The default style needs 0.06 outline plus
  // 0.11 shadow; 0.2 and four pixels are spare.
  float margin = style.outlineWidth + style.rimWidth + shadowReach + 0.2f + 4 * px;
  std::vector<Field> fields;
  fields.reserve(layers.size());
  for (const Layer& layer : layers)
    fields.emplace_back(layer.shape, view, w, h, margin);
  // A copy, because fields[0] is still needed unmerged to paint the first layer.
  Field all = fields[0];
  for (size_t i = 1; i < fields.size(); ++i)
    all.UnionWith(fields[i]);

  float outer = style.outlineWidth + style.rimWidth;
  Rect bounds = layers[0].shape.bounds;
  for (const Layer& layer : layers)
    bounds = Rect::Union(bounds, layer.shape.bounds);
  PixelBox box = ToPixels(bounds.Expanded(margin), view, w, h);
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) {
      if (style.shadowAlpha > 0) {
        // Looks back against the offset: at scale 100, (0.03, -0.06) reads 3 pixels left and 6 up,
        // so the shadow falls right and down. Subtracting outer lets the borders cast it too.
        float sd = all.Sample(x + 0.5f - style.shadowOffset.x * view.scale,
                              y + 0.5f + style.shadowOffset.y * view.scale) -
                   outer;
        float cov = 1 - SmoothStep(-style.shadowBlur, style.shadowBlur, sd);
        if (cov > 0) canvas.Blend(x, y, {0.05f, 0.03f, 0.12f, style.shadowAlpha}, cov);
      }
      float d = all.At(x, y);
      // The rim is laid down first out to its full reach, then the narrower outline covers its
      // inner part.
      if (style.rimWidth > 0) {
        float cov = Coverage(d - outer, px);
        if (cov > 0) canvas.Blend(x, y, style.rim, cov);
      }
      if (style.outlineWidth > 0) {
        float cov = Coverage(d - style.outlineWidth, px);
        if (cov > 0) canvas.Blend(x, y, style.outline, cov);
      }
    }
  }
  for (size_t i = 0; i < layers.size(); ++i)
    PaintLayer(canvas, view, layers[i], fields[i]);
}

}  // namespace art
