/*
 * Paints the spin wheel, its needle and the level bar segment as images. Each painter sets up a
 * canvas and a view that maps shape units to pixels, builds distance shapes around the origin,
 * fills them and converts the canvas. The wheel and the needle both put their pivot at the origin,
 * so an angle means the same in both.
 */
#include "art/reward_pictures.hpp"

#include <algorithm>
#include <cmath>

#include "art/paint.hpp"

namespace art {
namespace {

constexpr float kLineHalfWidth = 0.012f;
constexpr Color kLine{0.12f, 0.09f, 0.2f, 1};

// Makes the outer radius one shape unit: 320 - 24 = 296 pixels, with the pivot at (320, 328).
View WheelView() {
  float radius = kWheelWidth * 0.5f - kWheelPivotMargin;
  return {kWheelWidth * 0.5f, kWheelHeight - static_cast<float>(kWheelPivotMargin), radius};
}

// The unit direction of a needle angle.
Vector2 Direction(float degrees) {
  float a = degrees * engine::kDeg2Rad;
  return {-std::sin(a), std::cos(a)};
}

// The needle angle of a point seen from the pivot.
float AngleOf(Vector2 p) {
  // Inverse of Direction: (-1, 0) gives 90. Results jump from 180 to -180 straight below the
  // pivot, so a zone must not cross that direction.
  return std::atan2(-p.x, p.y) * engine::kRad2Deg;
}

Shape Band() {
  return sdf::Subtract(sdf::Circle({0, 0}, 1), sdf::Circle({0, 0}, kWheelInner));
}

}  // namespace

engine::Image PaintSpinWheel(const std::vector<WheelZone>& zones) {
  Canvas canvas(kWheelWidth, kWheelHeight);
  View view = WheelView();
  Shape band = Band();
  for (const WheelZone& zone : zones) {
    Shape sector{[band, zone](Vector2 p) {
                   float a = AngleOf(p);
                   // Negative between the two edges, positive outside: for a zone from 0 to 30, an
                   // angle of 40 gives 10.
                   float inside = std::max(zone.from - a, a - zone.to);
                   // Angular distance to a shape distance at this radius.
                   float d = inside * engine::kDeg2Rad * std::max(p.magnitude(), 0.05f);
                   return std::max(band(p), d);
                 },
                 band.bounds};
    Color light = Shade(zone.color, 1.35f), deep = Shade(zone.color, 0.85f);
    Fill(canvas, view, sector, Radial(light, deep, {0, 0}, 1));
  }
  // Lines wait until every sector is filled, or the next zone would cover half of a line on a
  // shared edge.
  for (const WheelZone& zone : zones) {
    for (float edge : {zone.from, zone.to}) {
      Vector2 d = Direction(edge);
      Fill(canvas, view, sdf::Segment(d * kWheelInner, d, kLineHalfWidth), Solid(kLine));
    }
  }
  // Ring outlines the full annulus, and the box keeps y from -0.024 to 1.024: the upper half, plus
  // the thickness of the outline at the top.
  Fill(canvas, view,
       sdf::Intersect(sdf::Ring(band, kLineHalfWidth * 1.5f),
                      sdf::Box({0, 0.5f}, {1.2f, 0.5f + kLineHalfWidth * 2})),
       Solid(kLine));
  return canvas.ToImage();
}

engine::Image PaintNeedle() {
  Canvas canvas(kNeedleWidth, kNeedleHeight);
  View view{kNeedleWidth * 0.5f, kNeedleHeight - static_cast<float>(kNeedlePivot),
            kNeedleWidth * 0.5f};
  // Leaves 6 pixels above the tip: (256 - 32 - 6) / 32 is about 6.8 units.
  float tip = (kNeedleHeight - kNeedlePivot - 6) / view.scale;
  Shape blade = sdf::Polygon({{-0.45f, 0}, {0, tip}, {0.45f, 0}, {0, -0.5f}});
  // Wider than the blade's base (0.45) and tail (0.5), and still 0.2 units short of the picture's
  // sides.
  Shape hub = sdf::Circle({0, 0}, 0.8f);
  std::vector<Layer> layers = {Tinted(blade, Hex(0xE8304A)), Tinted(hub, Hex(0xFFD23F))};
  PaintSticker(canvas, view, layers, StickerStyle{});
  return canvas.ToImage();
}

engine::Image PaintLevelSegment(Color fill) {
  Canvas canvas(kSegmentWidth, kSegmentHeight);
  float scale = kSegmentHeight * 0.5f;
  View view{kSegmentWidth * 0.5f, kSegmentHeight * 0.5f, scale};
  // The view is 2 units high, so scale is 24 and the bar reaches 64 / 24 - 0.2, about 2.47,
  // leaving 4.8 pixels at each side for the dark edge.
  float halfWidth = kSegmentWidth * 0.5f / scale - 0.2f;
  Shape bar = sdf::Box({0, 0}, {halfWidth, 0.62f}, 0.6f);
  PaintSticker(canvas, view, {Tinted(bar, fill, 0.5f, 0.6f)}, StickerStyle{});
  return canvas.ToImage();
}

}  // namespace art
