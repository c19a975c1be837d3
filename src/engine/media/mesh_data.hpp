#pragma once
// A triangle mesh as plain vertex and index lists, before the renderer uploads it.
//
// World: left-handed, y up, z forward, x right. Front faces wind counter-clockwise as seen
// from outside, the way they appear on screen.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

struct Vertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;  // v = 0 at the top of a texture
  Color color = Color::white();
};

// Rigid skinning: the bone a vertex follows, an index into the drawing component's bone
// list, and whether it glows (drawn unlit).
struct VertexBone {
  uint8_t bone = 0;
  uint8_t unlit = 0;
};

// Most bones a skinned mesh may name; the vertex shader holds this many matrices.
inline constexpr int kMaxMeshBones = 16;

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  std::vector<VertexBone> bones;  // empty, or one per vertex for a skinned mesh

  size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace engine
