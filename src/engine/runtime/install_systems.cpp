/*
 * Creates the systems whose flags are set, moves each into the engine and returns plain pointers
 * to them. The engine owns the systems, so the pointers must not outlive it. The order of the
 * blocks below is the order of adding, so moving one changes what later systems see in a frame.
 */
#include "engine/runtime/install_systems.hpp"

#include <memory>

#include "engine/anim/animator_system.hpp"
#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/headless_renderer.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {
namespace {

std::unique_ptr<Renderer> MakeRenderer(Engine& engine, const SystemOptions& options) {
  std::unique_ptr<Renderer> renderer;
  // Needs a current GL context; without one nothing is drawn.
  if (!options.headless) renderer = GlRenderer::Create(engine);
  // Taken for a headless run and also when GlRenderer::Create gives null, so the result is never
  // null.
  if (!renderer) {
    renderer =
        std::make_unique<HeadlessRenderer>(engine, options.screenWidth, options.screenHeight);
  }
  return renderer;
}

}  // namespace

InstalledSystems InstallSystems(Engine& engine, const SystemOptions& options) {
  // Tests a single bit: kInput | kUi is 4 + 64 = 68, which adds those two and leaves the other
  // links null.
  auto wanted = [&](SystemOptions::Flag flag) { return (options.systems & flag) != 0; };
  InstalledSystems out;
  if (wanted(SystemOptions::kTweens))
    out.tweens = &engine.AddSystem(std::make_unique<tween::TweenSystem>(engine));
  if (wanted(SystemOptions::kAnimation))
    out.animation = &engine.AddSystem(std::make_unique<AnimatorSystem>());
  if (wanted(SystemOptions::kInput)) out.input = &engine.AddSystem(std::make_unique<Input>(engine));
  if (wanted(SystemOptions::kPhysics))
    out.physics = &engine.AddSystem(std::make_unique<PhysicsWorld>());
  if (wanted(SystemOptions::kRenderer))
    out.renderer = &engine.AddSystem(MakeRenderer(engine, options));
  if (wanted(SystemOptions::kAudio))
    out.audio = &engine.AddSystem(std::make_unique<Audio>(engine, !options.headless));
  // After input and the renderer: the UI reads this frame's pointer events and screen size.
  if (wanted(SystemOptions::kUi))
    out.ui = &engine.AddSystem(std::make_unique<ui::UiSystem>(engine));
  return out;
}

}  // namespace engine
