/*
 * Keeps the sprite on the renderer's list while it is enabled; without a renderer neither call
 * does anything.
 */
#include "engine/render/sprite_renderer.hpp"

#include "engine/core/engine.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

void SpriteRenderer::OnEnable() {
  if (Renderer* r = Renderer::Of(engine())) SceneLists::Add(r->scene().sprites, this);
}

void SpriteRenderer::OnDisable() {
  if (Renderer* r = Renderer::Of(engine())) SceneLists::Remove(r->scene().sprites, this);
}

}  // namespace engine
