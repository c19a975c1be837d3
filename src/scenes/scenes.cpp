/*
 * Ties each scene name to the function that builds it and names the loading scene as the start, so
 * RegisterScenes has to run before that name is loaded.
 */
#include "scenes/scenes.hpp"

#include "scenes/loading_scene.hpp"
#include "scenes/main_menu_scene.hpp"
#include "scenes/physics_drop_scene.hpp"
#include "scenes/render_test_scene.hpp"

namespace scenes {

void RegisterScenes(engine::Engine& engine) {
  engine.scenes().Register(kLoadingScene, BuildLoadingScene);
  engine.scenes().Register(kMainMenuScene, BuildMainMenuScene);
  engine.scenes().Register(kRenderTestScene, BuildRenderTestScene);
  engine.scenes().Register(kPhysicsDropScene, BuildPhysicsDropScene);
}

std::string FirstSceneName() {
  return kLoadingScene;
}

}  // namespace scenes
