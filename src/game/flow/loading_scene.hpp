#pragma once
// The loading scene: fills the loading bar and loads the match scene.
#include "engine/core/component.hpp"

namespace engine::ui {
class Image;
}

namespace game {

class LoadingScene : public engine::Component {
 public:
  engine::ui::Image* Process = nullptr;

  static constexpr const char* kNextScene = "MainMenu";
  static constexpr float kBarFill = 0.95f;
  static constexpr float kBarSeconds = 1;
  static constexpr double kLoadDelay = 0.3;

  void Start() override;
  void LoadScene();
  engine::Routine wait();
};

}  // namespace game
