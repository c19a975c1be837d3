#include "game/flow/pause_menu.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/admob_controller.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/shared/scene_names.hpp"
#include "game/shared/sound_manager.hpp"

namespace game {
namespace {

constexpr auto kMenu = engine::Engine::FreezeReason::Menu;

bool AdShowing() {
  return AdmobController::instance && AdmobController::instance->isShowingAd;
}

void PlayClick() {
  if (auto* sound = SoundManager::instance) sound->PlaySoundFx(sound->sfxClick);
}

}  // namespace

void PauseMenu::Awake() {
  SetInstance(this);
  runWhileFrozen = true;  // it closes what it opened
}

void PauseMenu::Update() {
  ShowPauseButton();
  const engine::Input* input = engine::Input::Of(engine());
  if (!input) return;
  using engine::Key;
  const bool toggle = input->GetKeyDown(Key::Escape) || input->GetKeyDown(Key::GamepadStart);
  if (isOpen_ && toggle) {
    Close();
  } else if (!isOpen_ && (toggle || input->GetKeyDown(Key::F1))) {
    Open();
  }
}

// Gone with its scene while open: the game and the sound go on, silently.
void PauseMenu::OnDestroy() {
  if (isOpen_) Release();
}

bool PauseMenu::InMatch() const {
  const GamePlayController* controller = GamePlayController::instance;
  return controller && controller->isStart;
}

// The button goes with the match's end: the end panels have their own buttons, and the
// coin counter sits under it. Esc still opens the panel.
void PauseMenu::ShowPauseButton() {
  if (!ButtonPause) return;
  const GamePlayController* controller = GamePlayController::instance;
  const bool shown = controller && controller->MatchPlaying() && !isOpen_;
  if (ButtonPause->activeSelf() != shown) ButtonPause->SetActive(shown);
}

void PauseMenu::Open() {
  if (isOpen_ || AdShowing()) return;
  isOpen_ = true;
  if (QuitLabel) QuitLabel->text = InMatch() ? kQuitMatch : kQuitGame;
  if (Settings) Settings->SetActive(InMatch());
  if (PausePanel) PausePanel->SetActive(true);
  ShowPauseButton();
  engine().SetFrozen(kMenu, true);
  if (auto* audio = engine::Audio::Of(engine())) audio->SetPaused(true);
  PlayClick();  // a voice started now plays over the paused ones
}

void PauseMenu::Close() {
  if (!isOpen_) return;
  Release();
  if (PausePanel) PausePanel->SetActive(false);
  PlayClick();
  ShowPauseButton();
}

void PauseMenu::Release() {
  isOpen_ = false;
  engine().SetFrozen(kMenu, false);
  if (auto* audio = engine::Audio::Of(engine())) audio->SetPaused(false);
}

void PauseMenu::Quit() {
  const bool inMatch = InMatch();
  Close();
  if (inMatch) {
    engine().scenes().LoadSceneAsync(kMainMenuScene);
  } else {
    engine().RequestQuit();
  }
}

}  // namespace game
