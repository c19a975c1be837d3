#pragma once
// The settings menu: a button on the main screen that fans out its items (the music,
// sound and vibration toggles) and folds them back.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/handles.hpp"
#include "engine/tween/ease.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace game {

// One fanned item: its on and off pictures and the image that shows them.
class SettingsMenuItems : public engine::Component {
 public:
  engine::Sprite imgOn;
  engine::Sprite imgOff;
  engine::ui::Image* img = nullptr;
  engine::Transform* trans = nullptr;

  void Awake() override { trans = &transform(); }
};

class SettingsMenu : public engine::Component {
 public:
  engine::Vector2 spacing{};
  float rotationDuration = 0;
  engine::tween::Ease rotationEase = engine::tween::kDefaultEase;
  float expandDuration = 0;
  float collapseDuration = 0;
  engine::tween::Ease expandEase = engine::tween::kDefaultEase;
  engine::tween::Ease collapseEase = engine::tween::kDefaultEase;
  float expandFadedDuration = 0;
  float collapseFadedDuration = 0;
  engine::ui::Button* mainButton = nullptr;
  std::vector<SettingsMenuItems*> menuItems;
  bool isExpanded = false;
  engine::Vector2 mainButtonPosition{};

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  void ResetPosition();
  void TogglMenu();

 private:
  engine::ui::ListenerHandle toggle_;
  engine::Ref<engine::ui::Button> bound_;
};

}  // namespace game
