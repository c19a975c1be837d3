#pragma once
// Draws a mesh at its object with a material.
#include "engine/core/component.hpp"
#include "engine/render/handles.hpp"
#include "engine/render/material.hpp"

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(Mesh mesh_, Material material_) : mesh(mesh_), material(material_) {}

  Mesh mesh;
  Material material;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
