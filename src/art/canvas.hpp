#pragma once
// The float canvas pictures are painted on.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/media/image.hpp"

namespace art {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// Premultiplied float RGBA painting surface; ToImage() converts to straight bytes.
class Canvas {
 public:
  Canvas(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Source-over of a straight-alpha colour with the given coverage (0..1).
  void Blend(int x, int y, Color straight, float coverage);
  // Premultiplied pixel access.
  Color& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const Color& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  // Draws another canvas over this one with its top-left corner at (x, y).
  void Composite(const Canvas& over, int x, int y, float opacity = 1);
  // Box-filtered shrink by an integer factor (for supersampled painting).
  Canvas Downsampled(int factor) const;
  engine::Image ToImage() const;

 private:
  int width_, height_;
  std::vector<Color> pixels_;
};

}  // namespace art
