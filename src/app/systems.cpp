#include "app/systems.hpp"

#include "engine/anim/animator_system.hpp"
#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/headless_renderer.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/ui_system.hpp"

namespace app {

void InstallSystems(engine::Engine& engine, const RunOptions& options) {
  engine.AddSystem(std::make_unique<::engine::tween::TweenSystem>(engine));
  engine.AddSystem(std::make_unique<::engine::AnimatorSystem>());
  engine.AddSystem(std::make_unique<::engine::Input>(engine));
  engine.AddSystem(std::make_unique<::engine::PhysicsWorld>());
  // The windowed runner makes its GL context first; without one nothing is drawn.
  std::unique_ptr<::engine::Renderer> renderer;
  if (!options.headless) renderer = ::engine::GlRenderer::Create(engine);
  if (!renderer) renderer = std::make_unique<::engine::HeadlessRenderer>(engine);
  engine.AddSystem(std::move(renderer));
  engine.AddSystem(std::make_unique<::engine::Audio>(engine, !options.headless));
  // After input and the renderer: the UI reads this frame's pointer events and screen size.
  engine.AddSystem(std::make_unique<::engine::ui::UiSystem>(engine));
}

}  // namespace app
