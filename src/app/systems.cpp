#include "app/systems.hpp"

#include "engine/tween/tween_system.hpp"

namespace app {

void InstallSystems(engine::Engine& engine, const RunOptions& /*options*/) {
  engine.AddSystem(std::make_unique<::engine::tween::TweenSystem>(engine));
}

}  // namespace app
