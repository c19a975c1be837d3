/*
 * Runs a timed two-screen tutorial that ends when the player enters a trigger. Waking shows the
 * first screen and starts a coroutine, which swaps in the second screen and the arrow after
 * kStepSeconds. The trigger then tells the match controller to drop the tiles and hides the object
 * it was given.
 */
#include "game/flow/tutorial.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/trace.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tween/tweens.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/match/tags.hpp"
#include "game/services/analytics_controller.hpp"

namespace game {
namespace {

void Show(engine::GameObject* screen, bool shown) {
  if (!screen) return;
  screen->SetActive(shown);
  engine::Trace::Emit("panel",
                      engine::json::Value::Object({{"name", screen->name()}, {"shown", shown}}));
}

}  // namespace

void Tutorial::Awake() {
  // Kept as a ref because the arrow may be gone by the time the coroutine or OnDisable uses it.
  if (Arrow) arrow_ = Arrow->ref();
  TutorialBegin();
}

void Tutorial::OnDisable() {
  engine::GameObject* arrow = arrow_.Get();
  if (arrow && !arrow->isDestroyed() && arrow->activeSelf()) Show(arrow, false);
}

void Tutorial::TutorialBegin() {
  if (auto* analytics = AnalyticsController::instance) {
    analytics->TutorialBegin();
    analytics->TutorialStep(1);
  }
  Show(TutorialStep1, true);
  StartCoroutine(waitTutorialStep());
}

engine::Routine Tutorial::waitTutorialStep() {
  co_await engine::WaitForSeconds(kStepSeconds);
  Show(TutorialStep1, false);
  Show(TutorialStep2, true);
  if (engine::GameObject* arrow = arrow_.Get()) Show(arrow, true);
  if (auto* analytics = AnalyticsController::instance) {
    analytics->TutorialStep(2);
    analytics->TutorialComplete();
  }
}

void TutorialArrow::Start() {
  originPos = transform().position();
  secondPos = {originPos.x, originPos.y + highdistance, originPos.z};
  DoActionTutorial();
}

void TutorialArrow::DoActionTutorial() {
  // The inner move's completion calls this method again, so the bob repeats every 2 * 0.4 = 0.8
  // seconds.
  engine::tween::Move(transform(), secondPos, kHalfBobSeconds).OnComplete([this] {
    engine::tween::Move(transform(), originPos, kHalfBobSeconds).OnComplete([this] {
      DoActionTutorial();
    });
  });
}

void TutorialTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(tags::kPlayer) || isDetectionPlayer) return;
  // Set before the drop, so a player who leaves and re-enters cannot drop the floor twice.
  isDetectionPlayer = true;
  if (auto* controller = GamePlayController::instance) controller->FallingTileMap();
  if (Tutorial) Show(Tutorial, false);
}

}  // namespace game
