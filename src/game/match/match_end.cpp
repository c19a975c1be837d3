// The end of a match: the last opponent's death wins, the player's death loses.
#include "engine/core/engine.hpp"
#include "engine/core/trace.hpp"
#include "engine/ui/image.hpp"
#include "game/ads/interstitial.hpp"
#include "game/characters/camera_follow.hpp"
#include "game/characters/player_collision.hpp"
#include "game/characters/player_controller.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/shared/analytics_controller.hpp"
#include "game/shared/sound_manager.hpp"
#include "game/state/manager_data.hpp"

namespace game {
namespace {

constexpr double kPanelDelay = 1.0;

void ShowPanel(engine::GameObject* panel, const char* name) {
  if (!panel) return;
  panel->SetActive(true);
  engine::Trace::Emit("panel", engine::json::Value::Object({{"name", name}, {"shown", true}}));
}

// Without a PlayerCollision instance the player counts as alive.
bool PlayerDead() {
  return PlayerCollision::instance && PlayerCollision::instance->isDead;
}

}  // namespace

bool GamePlayController::MatchPlaying() const {
  return isStart && !isWon && !PlayerDead();
}

// Counts one opponent's death, so it must be called once for each. After a win or the player's
// death it returns before counting, so a late fall can neither win twice nor turn a loss into a
// win.
void GamePlayController::CheckWin() {
  if (isWon || PlayerDead()) return;
  // With 2 opponents left, the first call leaves 1 and returns; the second reaches 0 and wins.
  if (--AmountEnemy > 0) return;
  isWon = true;
  // Read before the store moves on, so the trace names the level just won: winning level 4 stores
  // 5 and traces 4. On the last level the stored number stays.
  int level = ManagerData::Level();
  if (!isLastLevel) ManagerData::Level(level + 1);
  engine::Trace::Emit("win", engine::json::Value::Object({{"level", level}}));
  if (JoyStickPanel) JoyStickPanel->SetActive(false);
  StartCoroutine(WaitShowLevelCompletePanel());
  FireWorksWin();
  if (auto* sound = SoundManager::instance) sound->PlaySoundFx(sound->sfxWin);
  if (auto* camera = CameraFollow::instance) {
    camera->isCameraWon = true;
    camera->isCameraStart = false;
    camera->StartCoroutine(camera->waitLookAtPlayer());
  }
  if (auto* player = PlayerController::instance) player->CharacterWinAction();
}

// Stops what drives the turn cycle, both pending calls by name and the running coroutine, then
// hides the countdown, joystick and tutorial. Both the win and the loss paths run it before
// showing their panel, so no new turn starts behind it.
void GamePlayController::EndCycle() {
  CancelInvoke();
  if (co) StopCoroutine(co);
  // The emptied handle makes a second EndCycle skip the stop, which matters because several end
  // paths call it.
  co = {};
  SetCountdownVisible(false);
  if (JoyStickPanel) JoyStickPanel->SetActive(false);
  if (TutorialPanel) TutorialPanel->SetActive(false);
}

engine::Routine GamePlayController::WaitShowLevelCompletePanel() {
  // Already set when CheckWin starts this routine, but ShowLevelCompletePanel gets here without
  // passing through CheckWin.
  isWon = true;
  EndCycle();
  if (auto* analytics = AnalyticsController::instance) {
    analytics->CampainLevelComplete();
    analytics->LevelEnd("true");
  }
  // The cycle has ended and the result is reported before this wait; only the panel and the bonus
  // fireworks come after it.
  co_await engine::WaitForSeconds(kPanelDelay);
  ShowPanel(LevelComplete, "LevelComplete");
  FireWorksBonus();
}

void GamePlayController::ShowLevelCompletePanel() {
  StartCoroutine(WaitShowLevelCompletePanel());
}

void GamePlayController::FireWorksWin() {
  if (FireWorkWin && Player) engine().Instantiate(*FireWorkWin, Player->transform().position(), {});
}

void GamePlayController::FireWorksBonus() {
  if (FireWorkBonus && Player) {
    engine().Instantiate(*FireWorkBonus, Player->transform().position(), {});
  }
}

void GamePlayController::InterAdsShow() {
  // The loss is handed over as a callback, so the cycle's end, the panel and the lose trace all
  // wait until ShowInterstitialThen runs it.
  ShowInterstitialThen(kInterLevelCompletePanel, [this] { ShowLevelFailed(); });
}

void GamePlayController::ShowInterWhenDie() {
  InterAdsShow();
}

void GamePlayController::ShowLevelFailed() {
  isWon = false;
  EndCycle();
  ShowPanel(LevelFailed, "LevelFailed");
  engine::Trace::Emit("lose", engine::json::Value::Object({{"level", ManagerData::Level()}}));
  if (auto* analytics = AnalyticsController::instance) analytics->LevelEnd("false");
}

void GamePlayController::ShowLevelFailedPanel() {
  StartCoroutine(WaitShowLevelFailedPanel());
}

// The delayed form of ShowLevelFailed: the turn cycle stops at once, while the panel, the lose
// trace and the analytics report follow after kPanelDelay, one second.
engine::Routine GamePlayController::WaitShowLevelFailedPanel() {
  isWon = false;
  EndCycle();
  co_await engine::WaitForSeconds(kPanelDelay);
  ShowPanel(LevelFailed, "LevelFailed");
  engine::Trace::Emit("lose", engine::json::Value::Object({{"level", ManagerData::Level()}}));
  if (auto* analytics = AnalyticsController::instance) analytics->LevelEnd("false");
}

}  // namespace game
