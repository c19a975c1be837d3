/*
 * Keeps the component in the scene's mesh list exactly while it is enabled; without a renderer
 * both calls do nothing.
 */
#include "engine/render/mesh_renderer.hpp"

#include "engine/core/engine.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

void MeshRenderer::OnEnable() {
  if (Renderer* r = Renderer::Of(engine())) SceneLists::Add(r->scene().meshes, this);
}

void MeshRenderer::OnDisable() {
  if (Renderer* r = Renderer::Of(engine())) SceneLists::Remove(r->scene().meshes, this);
}

}  // namespace engine
