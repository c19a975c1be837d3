/*
 * Wires the play and replay buttons to their actions: each subscribes to its own object's Button
 * in Awake and unsubscribes in OnDestroy. Play hides the menu content, switches the music, starts
 * the camera and then the match, while replay loads the main menu scene.
 */
#include "game/flow/tap_buttons.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/trace.hpp"
#include "engine/ui/button.hpp"
#include "game/characters/camera_follow.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/shared/analytics_controller.hpp"
#include "game/shared/scene_names.hpp"
#include "game/shared/sound_manager.hpp"
#include "game/state/manager_data.hpp"

namespace game {
namespace {

void PlayClick() {
  if (auto* sound = SoundManager::instance) sound->PlaySoundFx(sound->sfxClick);
}

}  // namespace

void ButtonTapToPlay::Awake() {
  SetInstance(this);
  if (auto* button = GetComponent<engine::ui::Button>()) {
    click_ = button->onClick.AddListener([this] { TapToPlay(); });
  }
}

void ButtonTapToPlay::OnDestroy() {
  if (auto* button = GetComponent<engine::ui::Button>()) button->onClick.RemoveListener(click_);
}

void ButtonTapToPlay::TapToPlay() {
  GamePlayController* controller = GamePlayController::instance;
  // Once isStart is set, further taps do nothing, so a match under way is not configured again.
  if (!controller || controller->isStart) return;
  engine::Trace::Emit("tap");
  if (ContentTop) ContentTop->SetActive(false);
  if (auto* sound = SoundManager::instance) {
    sound->PlaySoundFx(sound->sfxClick);
    sound->PlayBGSound(sound->BGGamePlay);
  }
  if (auto* camera = CameraFollow::instance) camera->StartGamepLay();
  // The stored level picks the opening: level 1 runs the tutorial set-up, any other number the
  // normal one.
  if (ManagerData::Level() == 1) {
    controller->StartConfigMapTutorial();
  } else {
    controller->StartConfigMap();
  }
  // The button hides itself only after the match set-up has been called, and the level start is
  // reported last.
  gameObject().SetActive(false);
  if (auto* analytics = AnalyticsController::instance) analytics->LevelStart();
}

void ButtonTapToReplay::Awake() {
  if (auto* button = GetComponent<engine::ui::Button>()) {
    click_ = button->onClick.AddListener([this] { TapToReplay(); });
  }
}

void ButtonTapToReplay::OnDestroy() {
  if (auto* button = GetComponent<engine::ui::Button>()) button->onClick.RemoveListener(click_);
}

void ButtonTapToReplay::TapToReplay() {
  engine::Trace::Emit("replay");
  PlayClick();
  engine().scenes().LoadSceneAsync(kMainMenuScene);
}

}  // namespace game
