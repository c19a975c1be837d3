/*
 * Gives the base renderer its screen size and draws nothing.
 */
#include "engine/render/headless_renderer.hpp"

namespace engine {

HeadlessRenderer::HeadlessRenderer(Engine& engine, int width, int height) : Renderer(engine) {
  SetScreenSize(width, height);
}

}  // namespace engine
