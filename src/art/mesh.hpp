#pragma once
// Generators of triangle meshes.
//
// World: left-handed, y up, z forward, x right. Every generator makes a closed shape of
// unit size centred on the origin (the plane: 1 x 1 in x/z, facing +y) with outward
// normals. Front faces wind counter-clockwise as seen from outside, the way they appear
// on screen; in these coordinates the outward normal of triangle (a, b, c) is
// Cross(c - a, b - a) (see FaceNormal).
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/media/mesh_data.hpp"

namespace art {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// Outward (front) normal of a counter-clockwise triangle, not normalised.
inline Vector3 FaceNormal(Vector3 a, Vector3 b, Vector3 c) {
  return Vector3::Cross(c - a, b - a);
}

namespace mesh {

engine::MeshData Box();
// Box of the given size whose edges are rounded with `radius`.
engine::MeshData RoundedBox(Vector3 size = {1, 1, 1}, float radius = 0.2f, int segments = 3);
// Diameter 1.
engine::MeshData Sphere(int segments = 24, int rings = 14);
// Height 1 along y, hemispheres of `radius` at both ends.
engine::MeshData Capsule(float radius = 0.25f, int segments = 20, int rings = 5);
// Diameter 1, height 1 along y, capped.
engine::MeshData Cylinder(int segments = 24);
// Base of diameter 1 at y = -0.5, tip at y = 0.5.
engine::MeshData Cone(int segments = 24);
// Ring lying in x/z, outer diameter 1, tube radius `tube`.
engine::MeshData Torus(float tube = 0.15f, int segments = 32, int sides = 12);
engine::MeshData Plane(int divisions = 1);
// A faceted lump of diameter about 1, shaped by `seed`.
engine::MeshData Rock(uint32_t seed, int detail = 10);

// Scale, then rotate, then move; normals follow (and windings flip for mirrored scales).
engine::MeshData Transformed(const engine::MeshData& mesh, Vector3 position, Quaternion rotation,
                             Vector3 scale);
// Every triangle gets its own vertices with its face normal (hard-edged look).
engine::MeshData Faceted(const engine::MeshData& mesh);
void Append(engine::MeshData& into, const engine::MeshData& from);
void SetColor(engine::MeshData& mesh, Color color);

}  // namespace mesh
}  // namespace art
