#pragma once
// Triangle meshes and their generators.
//
// World: left-handed, y up, z forward, x right. Every generator makes a closed shape of
// unit size centred on the origin (the plane: 1 x 1 in x/z, facing +y) with outward
// normals. Front faces wind counter-clockwise as seen from outside, the way they appear
// on screen; in these coordinates the outward normal of triangle (a, b, c) is
// Cross(c - a, b - a) (see FaceNormal).
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace art {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

struct Vertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;  // v = 0 at the top of a texture
  Color color = Color::white();
};

struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle

  size_t TriangleCount() const { return indices.size() / 3; }
};

// Outward (front) normal of a counter-clockwise triangle, not normalised.
inline Vector3 FaceNormal(Vector3 a, Vector3 b, Vector3 c) {
  return Vector3::Cross(c - a, b - a);
}

namespace mesh {

Mesh Box();
// Box of the given size whose edges are rounded with `radius`.
Mesh RoundedBox(Vector3 size = {1, 1, 1}, float radius = 0.2f, int segments = 3);
// Diameter 1.
Mesh Sphere(int segments = 24, int rings = 14);
// Height 1 along y, hemispheres of `radius` at both ends.
Mesh Capsule(float radius = 0.25f, int segments = 20, int rings = 5);
// Diameter 1, height 1 along y, capped.
Mesh Cylinder(int segments = 24);
// Base of diameter 1 at y = -0.5, tip at y = 0.5.
Mesh Cone(int segments = 24);
// Ring lying in x/z, outer diameter 1, tube radius `tube`.
Mesh Torus(float tube = 0.15f, int segments = 32, int sides = 12);
Mesh Plane(int divisions = 1);
// A faceted lump of diameter about 1, shaped by `seed`.
Mesh Rock(uint32_t seed, int detail = 10);

// Scale, then rotate, then move; normals follow (and windings flip for mirrored scales).
Mesh Transformed(const Mesh& mesh, Vector3 position, Quaternion rotation, Vector3 scale);
// Every triangle gets its own vertices with its face normal (hard-edged look).
Mesh Faceted(const Mesh& mesh);
void Append(Mesh& into, const Mesh& from);
void SetColor(Mesh& mesh, Color color);

}  // namespace mesh
}  // namespace art
