#include "scenes/scenes.hpp"

#include "scenes/placeholder_scene.hpp"
#include "scenes/render_test_scene.hpp"

namespace scenes {

void RegisterScenes(engine::Engine& engine) {
  engine.scenes().Register(kPlaceholderScene, BuildPlaceholderScene);
  engine.scenes().Register(kRenderTestScene, BuildRenderTestScene);
}

std::string FirstSceneName() {
  return kPlaceholderScene;
}

}  // namespace scenes
