#pragma once
// The loading scene: fills the loading bar and loads the match scene. With a progress
// source the bar follows it (never going back); without one it fills over kBarSeconds.
#include <functional>

#include "engine/core/component.hpp"

namespace engine::ui {
class Image;
}

namespace game {

class LoadingScene : public engine::Component {
 public:
  engine::ui::Image* Process = nullptr;
  // How far loading has come, 0 to 1. For the bar only: no rule may read it.
  std::function<float()> progress;
  // Where set, the menu also waits for it after the delay: a window whose art is made
  // between frames keeps drawing them instead of waiting for the art in one.
  std::function<bool()> ready;

  static constexpr float kBarFill = 0.95f;
  static constexpr float kBarSeconds = 1;
  static constexpr double kLoadDelay = 0.3;

  void Start() override;
  void Update() override;
  void LoadScene();
  engine::Routine wait();
};

}  // namespace game
