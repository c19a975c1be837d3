#include "art/parts.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

namespace art {

engine::MeshData BuildPart(const Part& p) {
  if (!(p.size.x > 0 && p.size.y > 0 && p.size.z > 0)) {
    engine::Log("art: part size (", p.size.x, ", ", p.size.y, ", ", p.size.z,
                ") is not positive; nothing built");
    return {};
  }
  Quaternion rotation = Quaternion::Euler(p.rotation);
  engine::MeshData m;
  Vector3 scale = p.size;
  switch (p.primitive) {
    case Primitive::Box:
      m = mesh::Box();
      break;
    case Primitive::RoundedBox: {
      // The corner radius is capped at half the thinnest side.
      float thinnest = std::min({p.size.x, p.size.y, p.size.z});
      float radius = p.param > 0 ? std::min(p.param, 0.5f * thinnest) : 0.25f * thinnest;
      m = mesh::RoundedBox(p.size, radius);
      scale = {1, 1, 1};
      break;
    }
    case Primitive::Sphere:
      m = mesh::Sphere(20, 12);
      break;
    case Primitive::Capsule: {
      float height = std::max(p.size.y, p.size.x);
      m = mesh::Capsule(0.5f * p.size.x / height, 16, 4);
      scale = {height, height, height * p.size.z / std::max(p.size.x, 1e-4f)};
      break;
    }
    case Primitive::Cylinder:
      m = mesh::Cylinder(20);
      break;
    case Primitive::Cone:
      m = mesh::Cone(20);
      break;
    case Primitive::Torus:
      m = mesh::Torus(p.param > 0 ? p.param : 0.15f, 28, 10);
      break;
    case Primitive::Rock:
      m = mesh::Rock(static_cast<uint32_t>(p.param));
      break;
  }
  m = mesh::Transformed(m, p.position, rotation, scale);
  mesh::SetColor(m, p.color);
  return m;
}

engine::MeshData MergeParts(const std::vector<Part>& parts, bool glowing) {
  engine::MeshData merged;
  for (const Part& p : parts) {
    if ((p.emissive > 0) == glowing) mesh::Append(merged, BuildPart(p));
  }
  return merged;
}

}  // namespace art
