#pragma once
// 2D signed distance shapes: negative inside, positive outside, in shape units with
// y up. Each shape carries a bounding rectangle so painters evaluate only near it.
#include <functional>
#include <vector>

#include "engine/core/math.hpp"

namespace art {

using engine::Vector2;

struct Rect {
  Vector2 min, max;
  Rect Expanded(float by) const { return {{min.x - by, min.y - by}, {max.x + by, max.y + by}}; }
  static Rect Union(const Rect& a, const Rect& b);
  static Rect Intersection(const Rect& a, const Rect& b);
};

struct Shape {
  std::function<float(Vector2)> eval;
  Rect bounds;
  float operator()(Vector2 p) const { return eval(p); }
};

namespace sdf {

Shape Circle(Vector2 centre, float radius);
// Approximate distance, exact on the axes; fine for anti-aliasing edges.
Shape Ellipse(Vector2 centre, Vector2 radii);
// Axis-aligned box with rounded corners (radius 0 = sharp).
Shape Box(Vector2 centre, Vector2 halfSize, float radius = 0);
// A thick line with round caps.
Shape Segment(Vector2 a, Vector2 b, float halfWidth);
// A thick circular arc from angle a0 to a1 (degrees, counter-clockwise), round caps.
Shape Arc(Vector2 centre, float radius, float a0, float a1, float halfWidth);
// Any simple polygon, exact distance.
Shape Polygon(std::vector<Vector2> points);
// Regular star with `points` tips, first tip straight up.
Shape Star(Vector2 centre, float outer, float inner, int points);
// Classic heart, roughly filling [-1, 1] at size 1.
Shape Heart(Vector2 centre, float size);

Shape Union(Shape a, Shape b);
Shape Union(std::vector<Shape> shapes);
// The same union for shapes whose value outside their bounds is at least the distance to
// them (strokes, circles, arcs): a shape whose bounds lie farther than the nearest value
// so far cannot lower it and is skipped. Much cheaper for many small shapes spread apart.
Shape SparseUnion(std::vector<Shape> shapes);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
// Union with a rounded seam of width k.
Shape SmoothUnion(Shape a, Shape b, float k);
// Grows (r > 0) or shrinks the shape, rounding its corners when growing.
Shape Offset(Shape s, float r);
// Outline band of half-width w around the edge.
Shape Ring(Shape s, float w);
Shape Translate(Shape s, Vector2 by);
Shape Rotate(Shape s, float degrees, Vector2 pivot = {});
Shape Scale(Shape s, float factor, Vector2 pivot = {});
Shape MirrorX(Shape s);  // union with its mirror image across x = 0

}  // namespace sdf
}  // namespace art
