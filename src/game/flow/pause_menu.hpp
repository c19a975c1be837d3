#pragma once
// The pause panel of the match scene. Esc, a gamepad's Start, F1 (the controls are on the
// panel) or the small pause button of a match open it; the game stands still under it
// (Engine::SetFrozen, sound paused) until resume, Esc or Start close it. Quit leaves: a
// match for the menu of the same level, the menu for the desktop. Not while an ad shows.
#include "engine/core/component.hpp"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

class PauseMenu : public engine::Component, public engine::SharedInstance<PauseMenu> {
 public:
  engine::GameObject* PausePanel = nullptr;   // hidden until opened
  engine::GameObject* ButtonPause = nullptr;  // shown while a match plays
  engine::ui::Text* QuitLabel = nullptr;      // says where quit goes
  // The panel's setting toggles: in a match only, as the menu has its own.
  engine::GameObject* Settings = nullptr;

  static constexpr const char* kQuitMatch = "MAIN MENU";
  static constexpr const char* kQuitGame = "QUIT GAME";

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  bool isOpen() const { return isOpen_; }
  void Open();
  void Close();
  // Bound to the panel's buttons and the pause button by the scene.
  void Quit();

 private:
  bool InMatch() const;
  void ShowPauseButton();
  // Lets go of the game and the sound.
  void Release();

  bool isOpen_ = false;
};

}  // namespace game
