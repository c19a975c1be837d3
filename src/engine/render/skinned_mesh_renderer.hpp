#pragma once
// Draws a skinned mesh in one call: each vertex follows the bone its VertexBone names,
// an index into `bones`. The component's own object only places the culling sphere
// when there are no bones.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/handles.hpp"
#include "engine/render/material.hpp"

namespace engine {

class Transform;

class SkinnedMeshRenderer : public Component {
 public:
  SkinnedMeshRenderer() = default;
  SkinnedMeshRenderer(Mesh mesh_, Material material_, std::vector<Transform*> bones_)
      : mesh(mesh_), material(material_), bones(std::move(bones_)) {}

  Mesh mesh;
  Material material;
  // Non-owning; bones live in this object's hierarchy. A vertex whose bone is missing
  // follows this object.
  std::vector<Transform*> bones;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
