#include "art/parts.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace art {
namespace {

// Cut counts of the curved primitives; the fixed ones serve parts built without a tolerance.
struct Counts {
  int sphereSegments = 20, sphereRings = 12;
  int capsuleSegments = 16, capsuleRings = 4;  // rings per end
  int roundSegments = 3;                       // per rounded edge of a rounded box
  int circleSegments = 20;                     // cylinder and cone
  int torusSegments = 28, torusSides = 10;
};

// Segments a full circle of `radius` needs so that each chord's sagitta stays within
// `tolerance`, clamped between `least` and `most`.
int CircleSegments(float radius, float tolerance, int least, int most) {
  if (!(radius > tolerance)) return least;
  float step = 2 * std::acos(1 - tolerance / radius);
  int n = static_cast<int>(std::ceil(2 * engine::kPi / step));
  return std::clamp(n, least, most);
}

// Counts for a part of world size `size`; `radius` is the rounded box's corner radius.
Counts SizedCounts(const Part& p, float radius, float tolerance) {
  const Counts fixed;
  if (!(tolerance > 0)) return fixed;
  Vector3 s = p.size;
  float across = 0.5f * std::max(s.x, s.z);  // radius around the y axis
  float widest = 0.5f * std::max({s.x, s.y, s.z});
  Counts c;
  // Rings run pole to pole, half a circle, at the same step as the segments.
  c.sphereSegments = CircleSegments(widest, tolerance, 8, fixed.sphereSegments);
  c.sphereRings = std::clamp((c.sphereSegments + 1) / 2, 4, fixed.sphereRings);
  c.capsuleSegments = CircleSegments(across, tolerance, 6, fixed.capsuleSegments);
  c.capsuleRings = std::clamp((c.capsuleSegments + 3) / 4, 2, fixed.capsuleRings);
  // A rounded edge is a quarter circle cut into 2 * segments steps.
  int round = CircleSegments(radius, tolerance, 8, 8 * fixed.roundSegments);
  c.roundSegments = std::clamp((round + 7) / 8, 1, fixed.roundSegments);
  c.circleSegments = CircleSegments(across, tolerance, 8, fixed.circleSegments);
  float tube = p.param > 0 ? p.param : 0.15f;
  c.torusSegments = CircleSegments(across, tolerance, 10, fixed.torusSegments);
  c.torusSides = CircleSegments(tube * std::max(s.x, s.y), tolerance, 6, fixed.torusSides);
  return c;
}

}  // namespace

engine::MeshData BuildPart(const Part& p, float tolerance) {
  if (!(p.size.x > 0 && p.size.y > 0 && p.size.z > 0)) {
    engine::Log("art: part size (", p.size.x, ", ", p.size.y, ", ", p.size.z,
                ") is not positive; nothing built");
    return {};
  }
  // The corner radius is capped at half the thinnest side.
  float thinnest = std::min({p.size.x, p.size.y, p.size.z});
  float radius = p.param > 0 ? std::min(p.param, 0.5f * thinnest) : 0.25f * thinnest;
  Counts n = SizedCounts(p, radius, tolerance);
  Quaternion rotation = Quaternion::Euler(p.rotation);
  engine::MeshData m;
  Vector3 scale = p.size;
  switch (p.primitive) {
    case Primitive::Box:
      m = mesh::Box();
      break;
    case Primitive::RoundedBox:
      m = mesh::RoundedBox(p.size, radius, n.roundSegments);
      scale = {1, 1, 1};
      break;
    case Primitive::Sphere:
      m = mesh::Sphere(n.sphereSegments, n.sphereRings);
      break;
    case Primitive::Capsule: {
      float height = std::max(p.size.y, p.size.x);
      m = mesh::Capsule(0.5f * p.size.x / height, n.capsuleSegments, n.capsuleRings);
      scale = {height, height, height * p.size.z / std::max(p.size.x, 1e-4f)};
      break;
    }
    case Primitive::Cylinder:
      m = mesh::Cylinder(n.circleSegments);
      break;
    case Primitive::Cone:
      m = mesh::Cone(n.circleSegments);
      break;
    case Primitive::Torus:
      m = mesh::Torus(p.param > 0 ? p.param : 0.15f, n.torusSegments, n.torusSides);
      break;
    case Primitive::Rock:
      m = mesh::Rock(static_cast<uint32_t>(p.param));
      break;
  }
  m = mesh::Transformed(m, p.position, rotation, scale);
  mesh::SetColor(m, p.color);
  return m;
}

engine::MeshData MergeParts(const std::vector<Part>& parts, bool glowing, float tolerance) {
  engine::MeshData merged;
  for (const Part& p : parts) {
    if ((p.emissive > 0) == glowing) mesh::Append(merged, BuildPart(p, tolerance));
  }
  return merged;
}

}  // namespace art
