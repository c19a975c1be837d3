#pragma once
// The tap-to-play button over the menu and the replay button of the panels.
#include "engine/core/component.hpp"
#include "engine/ui/ui_event.hpp"

namespace game {

class ButtonTapToPlay : public engine::Component, public engine::SharedInstance<ButtonTapToPlay> {
 public:
  engine::GameObject* ContentTop = nullptr;

  void Awake() override;
  void OnDestroy() override;
  void TapToPlay();

 private:
  engine::ui::ListenerHandle click_;
};

class ButtonTapToReplay : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;
  void TapToReplay();

 private:
  engine::ui::ListenerHandle click_;
};

}  // namespace game
