/*
 * Builds 2D shapes as signed distance functions, negative inside and positive outside, each paired
 * with a bounding box. Basic shapes compute a distance from a point; the operators wrap other
 * shapes and combine their distances or move the point before asking them. Bounds are worked out
 * once when a shape is built and must enclose it, since SparseUnion skips work on their word.
 * Shapes own their parts by value, so a finished shape depends on nothing outside it.
 */
#include "art/sdf.hpp"

#include <algorithm>
#include <cmath>

namespace art {

using engine::kDeg2Rad;

Rect Rect::Union(const Rect& a, const Rect& b) {
  return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)},
          {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}

// Rectangles that do not overlap give a result whose min lies beyond its max.
Rect Rect::Intersection(const Rect& a, const Rect& b) {
  return {{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
          {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
}

namespace sdf {
namespace {

float Length(Vector2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

Rect Around(Vector2 c, Vector2 half) {
  return {c - half, c + half};
}

// Needs at least one point, which seeds the box so that the origin is not drawn in.
Rect PointsBounds(const std::vector<Vector2>& pts) {
  Rect r{pts[0], pts[0]};
  for (const Vector2& p : pts)
    r = Rect::Union(r, {p, p});
  return r;
}

Vector2 RotateVec(Vector2 v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Shape Circle(Vector2 c, float r) {
  return {[c, r](Vector2 p) { return Length(p - c) - r; }, Around(c, {r, r})};
}

// Exact along the axes and an estimate elsewhere. With radii (2, 1) and p = (4, 0), the normalised
// length is 2 and the stretch 1, giving (2 - 1) * 2 / 1 = 2.
Shape Ellipse(Vector2 c, Vector2 radii) {
  float k = std::min(radii.x, radii.y);
  return {[c, radii, k](Vector2 p) {
            Vector2 q = p - c;
            Vector2 n{q.x / radii.x, q.y / radii.y};
            float len = Length(n);
            // The ray has no direction at the centre, so the shorter radius stands in as the
            // depth.
            if (len < 1e-6f) return -k;
            // Scale the normalised distance by the local stretch along the ray.
            Vector2 g{n.x / radii.x, n.y / radii.y};
            return (len - 1) * len / Length(g);
          },
          Around(c, radii)};
}

// `half` is the outer size, with the rounding taken out of it, so radius should not exceed the
// smaller half. For half (2, 1), radius 0.5 and p = (3, 0), q is (1.5, -0.5) and the distance is
// 1.5 - 0.5 = 1.
Shape Box(Vector2 c, Vector2 half, float radius) {
  return {[c, half, radius](Vector2 p) {
            Vector2 q{std::abs(p.x - c.x) - half.x + radius, std::abs(p.y - c.y) - half.y + radius};
            Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
            return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
          },
          Around(c, half)};
}

Shape Segment(Vector2 a, Vector2 b, float w) {
  Rect bounds = Rect::Union({a, a}, {b, b}).Expanded(w);
  return {[a, b, w](Vector2 p) {
            Vector2 pa = p - a, ba = b - a;
            // The clamp gives the line round ends, and the floor of 1e-9 turns a segment of no
            // length into a circle.
            float h = std::clamp(Vector2::Dot(pa, ba) / std::max(Vector2::Dot(ba, ba), 1e-9f), 0.0f,
                                 1.0f);
            return Length(pa - ba * h) - w;
          },
          bounds};
}

Shape Arc(Vector2 c, float radius, float a0, float a1, float w) {
  if (a1 < a0) std::swap(a0, a1);
  float r0 = a0 * kDeg2Rad, r1 = a1 * kDeg2Rad;
  Vector2 e0 = c + Vector2{std::cos(r0), std::sin(r0)} * radius;
  Vector2 e1 = c + Vector2{std::cos(r1), std::sin(r1)} * radius;
  return {[=](Vector2 p) {
            Vector2 q = p - c;
            float angle = std::atan2(q.y, q.x);
            // Bring the angle into [r0, r0 + 2pi).
            while (angle < r0)
              angle += 2 * engine::kPi;
            // Needed for arcs that start below -180 degrees: from -270, a point at 100 degrees
            // becomes -260.
            while (angle >= r0 + 2 * engine::kPi)
              angle -= 2 * engine::kPi;
            if (angle <= r1) return std::abs(Length(q) - radius) - w;
            // Outside the sweep the nearest part is one of the ends, which makes round caps.
            return std::min(Length(p - e0), Length(p - e1)) - w;
          },
          Around(c, {radius + w, radius + w})};
}

// Takes either winding and concave outlines. Neighbouring points must differ, or the projection
// onto the edge divides by zero.
Shape Polygon(std::vector<Vector2> pts) {
  // Has to come before the points are moved into the function.
  Rect bounds = PointsBounds(pts);
  return {[pts = std::move(pts)](Vector2 p) {
            float d = Vector2::Dot(p - pts[0], p - pts[0]);
            float s = 1;
            size_t n = pts.size();
            for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
              Vector2 e = pts[j] - pts[i], w = p - pts[i];
              float h = std::clamp(Vector2::Dot(w, e) / Vector2::Dot(e, e), 0.0f, 1.0f);
              Vector2 b = w - e * h;
              // Compares squared distances, leaving one square root for the end.
              d = std::min(d, Vector2::Dot(b, b));
              bool c1 = p.y >= pts[i].y, c2 = p.y<pts[j].y, c3 = e.x * w.y> e.y * w.x;
              // Flips the sign at each edge crossed by a level ray from p to one side; an odd
              // number of crossings means inside.
              if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            return s * std::sqrt(d);
          },
          bounds};
}

// Outer and inner corners alternate from the top, 180 / points degrees apart: 36 for a
// five-pointed star.
Shape Star(Vector2 c, float outer, float inner, int points) {
  std::vector<Vector2> pts;
  for (int i = 0; i < points * 2; ++i) {
    float a = engine::kPi / 2 + engine::kPi * static_cast<float>(i) / static_cast<float>(points);
    float r = (i % 2 == 0) ? outer : inner;
    pts.push_back(c + Vector2{std::cos(a), std::sin(a)} * r);
  }
  return Polygon(std::move(pts));
}

Shape Heart(Vector2 c, float size) {
  // Two circles over a rounded point, joined smoothly.
  float r = 0.5f * size;
  Shape lobes = Union(Circle(c + Vector2{-0.46f, 0.28f} * size, r),
                      Circle(c + Vector2{0.46f, 0.28f} * size, r));
  Shape point = Polygon({c + Vector2{-0.93f, 0.12f} * size, c + Vector2{0, -0.95f} * size,
                         c + Vector2{0.93f, 0.12f} * size, c + Vector2{0, 0.45f} * size});
  // Shrinking the point, blending and growing the whole softens the joins. At size 1 the heart
  // reaches 0.98 to each side of c and 0.8 above it.
  return Offset(SmoothUnion(lobes, Offset(point, -0.06f * size), 0.12f * size), 0.02f * size);
}

Shape Union(Shape a, Shape b) {
  Rect bounds = Rect::Union(a.bounds, b.bounds);
  return {[a = std::move(a), b = std::move(b)](Vector2 p) { return std::min(a(p), b(p)); }, bounds};
}

namespace {
// The list must not be empty; the unions also start from its first shape.
Rect BoundsOf(const std::vector<Shape>& shapes) {
  Rect bounds = shapes[0].bounds;
  for (const Shape& s : shapes)
    bounds = Rect::Union(bounds, s.bounds);
  return bounds;
}

// Distance from p to a box; 0 inside it.
float DistanceTo(const Rect& r, Vector2 p) {
  float dx = std::max({r.min.x - p.x, 0.0f, p.x - r.max.x});
  float dy = std::max({r.min.y - p.y, 0.0f, p.y - r.max.y});
  return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

Shape Union(std::vector<Shape> shapes) {
  Rect bounds = BoundsOf(shapes);
  return {[shapes = std::move(shapes)](Vector2 p) {
            float d = shapes[0](p);
            for (size_t i = 1; i < shapes.size(); ++i)
              d = std::min(d, shapes[i](p));
            return d;
          },
          bounds};
}

// Gives the same result as Union but skips shapes whose box is already farther away than the best
// distance, which pays off with many small shapes spread out.
Shape SparseUnion(std::vector<Shape> shapes) {
  Rect bounds = BoundsOf(shapes);
  return {[shapes = std::move(shapes)](Vector2 p) {
            float d = shapes[0](p);
            for (size_t i = 1; i < shapes.size(); ++i) {
              float far = DistanceTo(shapes[i].bounds, p);
              // Inside a box the distance reads 0 while d may be negative, so without the first
              // test an overlapping shape would be skipped although it could be deeper.
              if (far > 0 && far >= d) continue;
              d = std::min(d, shapes[i](p));
            }
            return d;
          },
          bounds};
}

Shape Intersect(Shape a, Shape b) {
  Rect bounds = Rect::Intersection(a.bounds, b.bounds);
  return {[a = std::move(a), b = std::move(b)](Vector2 p) { return std::max(a(p), b(p)); }, bounds};
}

// Cutting can only shrink a, so its bounds still hold.
Shape Subtract(Shape a, Shape b) {
  Rect bounds = a.bounds;
  return {[a = std::move(a), b = std::move(b)](Vector2 p) { return std::max(a(p), -b(p)); },
          bounds};
}

Shape SmoothUnion(Shape a, Shape b, float k) {
  // The blend bulges most where both distances are equal, by k / 4: two distances of 0.1 with k =
  // 0.4 give 0. k must be above zero.
  Rect bounds = Rect::Union(a.bounds, b.bounds).Expanded(k * 0.25f);
  return {[a = std::move(a), b = std::move(b), k](Vector2 p) {
            float da = a(p), db = b(p);
            float h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
            return db + (da - db) * h - k * h * (1 - h);
          },
          bounds};
}

// A negative r shrinks the shape; the bounds then stay as they were, merely larger than needed.
Shape Offset(Shape s, float r) {
  Rect bounds = s.bounds.Expanded(std::max(r, 0.0f));
  return {[s = std::move(s), r](Vector2 p) { return s(p) - r; }, bounds};
}

// The outline is centred on the shape's edge and 2w thick, half of it inside.
Shape Ring(Shape s, float w) {
  Rect bounds = s.bounds.Expanded(w);
  return {[s = std::move(s), w](Vector2 p) { return std::abs(s(p)) - w; }, bounds};
}

Shape Translate(Shape s, Vector2 by) {
  Rect bounds{s.bounds.min + by, s.bounds.max + by};
  return {[s = std::move(s), by](Vector2 p) { return s(p - by); }, bounds};
}

Shape Rotate(Shape s, float degrees, Vector2 pivot) {
  float rad = degrees * kDeg2Rad;
  Rect b = s.bounds;
  Vector2 corners[4] = {b.min, {b.max.x, b.min.y}, b.max, {b.min.x, b.max.y}};
  // The new box encloses the four turned corners, so it can be looser than the shape, and repeated
  // turns widen it further.
  Vector2 first = pivot + RotateVec(corners[0] - pivot, rad);
  Rect bounds{first, first};
  for (Vector2 c : corners) {
    Vector2 q = pivot + RotateVec(c - pivot, rad);
    bounds = Rect::Union(bounds, {q, q});
  }
  return {
      [s = std::move(s), rad, pivot](Vector2 p) { return s(pivot + RotateVec(p - pivot, -rad)); },
      bounds};
}

// The distance is multiplied by f again so that it stays in the caller's units. f must be
// positive: zero divides, and a negative value swaps the bounds' corners.
Shape Scale(Shape s, float f, Vector2 pivot) {
  Rect bounds{pivot + (s.bounds.min - pivot) * f, pivot + (s.bounds.max - pivot) * f};
  return {[s = std::move(s), f, pivot](Vector2 p) { return s(pivot + (p - pivot) / f) * f; },
          bounds};
}

// Keeps the original and adds its reflection across x = 0, so a shape off the axis becomes a pair.
Shape MirrorX(Shape s) {
  Rect bounds =
      Rect::Union(s.bounds, {{-s.bounds.max.x, s.bounds.min.y}, {-s.bounds.min.x, s.bounds.max.y}});
  return {[s = std::move(s)](Vector2 p) { return std::min(s(p), s({-p.x, p.y})); }, bounds};
}

}  // namespace sdf
}  // namespace art
