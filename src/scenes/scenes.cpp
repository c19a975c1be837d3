#include "scenes/scenes.hpp"

#include "scenes/main_menu_scene.hpp"
#include "scenes/render_test_scene.hpp"

namespace scenes {

void RegisterScenes(engine::Engine& engine) {
  engine.scenes().Register(kMainMenuScene, BuildMainMenuScene);
  engine.scenes().Register(kRenderTestScene, BuildRenderTestScene);
}

std::string FirstSceneName() {
  return kMainMenuScene;
}

}  // namespace scenes
