#include "scenes/scenes.hpp"

#include "scenes/placeholder_scene.hpp"

namespace scenes {

void RegisterScenes(engine::Engine& engine) {
  engine.scenes().Register(kPlaceholderScene, BuildPlaceholderScene);
}

std::string FirstSceneName() {
  return kPlaceholderScene;
}

}  // namespace scenes
