// Deaths in the kill volume, for the player and for opponents.
#include "engine/core/trace.hpp"
#include "engine/physics/collider.hpp"
#include "game/characters/enemy_ai_controller.hpp"
#include "game/characters/player_controller.hpp"
#include "game/flow/sound_manager.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/match/level.hpp"

namespace game {

void PlayerCollision::OnTriggerEnter(engine::Collider& other) {
  GamePlayController* controller = GamePlayController::instance;
  // isDead makes the death count once, however many contacts follow, and a match already won can
  // no longer be lost by falling. Without a controller the death is still recorded, but no ad step
  // follows.
  if (!other.CompareTag("DieCollider") || isDead || (controller && controller->isWon)) return;
  isDead = true;
  engine::Trace::Emit("death", engine::json::Value::Object({{"who", "player"}}));
  if (auto* sound = SoundManager::instance) sound->PlaySoundFx(sound->sfxLose);
  if (controller) controller->InterAdsShow();
}

int EnemyAIController::SpawnIndex() const {
  if (!Level::instance) return -1;
  const auto& list = Level::instance->ListEnemyAIController;
  // A linear search by address; -1 stands for no level or an opponent that is not in its list.
  for (size_t k = 0; k < list.size(); ++k) {
    if (list[k] == this) return static_cast<int>(k);
  }
  return -1;
}

void EnemyAIController::OnTriggerEnter(engine::Collider& other) {
  // Further contacts with the volume are ignored, so one opponent gives one death event and one
  // win check.
  if (!other.CompareTag("DieCollider") || isDie) return;
  isDie = true;
  engine::Trace::Emit("death",
                      engine::json::Value::Object({{"who", "enemy"}, {"enemy", SpawnIndex()}}));
  if (auto* controller = GamePlayController::instance) controller->CheckWin();
}

}  // namespace game
