#pragma once
// Caps the frame rate at 60 (no vertical sync) and shows the rate measured over each
// polling window as "60 FPS", with the render level the window draws at beneath it.
// Display only: nothing of the game reads it.
#include <cstdint>
#include <string>

#include "engine/core/component.hpp"

namespace engine::ui {
class Text;
}

namespace game {

class TestFPS : public engine::Component {
 public:
  static constexpr int kTargetFrameRate = 60;

  engine::ui::Text* FpsText = nullptr;
  engine::ui::Text* LevelText = nullptr;  // empty where no level is chosen (headless)
  float pollingTime = 1;
  float time_ = 0;
  int32_t FrameCount = 0;

  void Start() override;
  void Update() override;

  // frames / seconds rounded to the nearest whole number (halves to the even one),
  // then " FPS".
  static std::string RateText(int32_t frames, float seconds);

 private:
  bool warned_ = false;
};

}  // namespace game
