/*
 * Starts the bar filling and, alongside it, a coroutine that requests the next scene after a short
 * delay.
 */
#include "game/flow/loading_scene.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"

namespace game {

void LoadingScene::Start() {
  LoadScene();
}

void LoadingScene::LoadScene() {
  if (Process) {
    engine::tween::Fill(*Process, kBarFill, kBarSeconds);
  } else {
    engine::Log("LoadingScene: no loading bar to fill");
  }
  StartCoroutine(wait());
}

engine::Routine LoadingScene::wait() {
  // The load is requested at 0.3 seconds, while the 1-second bar fill is still running.
  co_await engine::WaitForSeconds(kLoadDelay);
  engine().scenes().LoadSceneAsync(kNextScene);
}

}  // namespace game
