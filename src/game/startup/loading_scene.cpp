/*
 * Fills the loading bar while a separate coroutine waits and then asks for the main menu. The bar
 * never decides when the menu loads, so a missing bar costs only a log line.
 */
#include "game/startup/loading_scene.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "game/shared/scene_names.hpp"

namespace game {

void LoadingScene::Start() {
  LoadScene();
}

void LoadingScene::Update() {
  if (!Process || !progress) return;
  // Progress 0.5 shows as 0.475, and values outside 0 to 1 are clamped.
  float shown = kBarFill * std::clamp(progress(), 0.0f, 1.0f);
  if (shown > Process->fillAmount()) Process->SetFillAmount(shown);
}

void LoadingScene::LoadScene() {
  if (Process && progress) {
    Update();
  } else if (Process) {
    engine::tween::Fill(*Process, kBarFill, kBarSeconds);
  } else {
    engine::Log("LoadingScene: no loading bar to fill");
  }
  StartCoroutine(wait());
}

engine::Routine LoadingScene::wait() {
  co_await engine::WaitForSeconds(kLoadDelay);
  // An empty function cannot be called, hence the test first.
  if (ready) co_await engine::WaitUntil(ready);
  engine().scenes().LoadSceneAsync(kMainMenuScene);
}

}  // namespace game
