#pragma once
// A short text ("ADS NOT READY") that floats up from a UI element and vanishes, shifted
// as little as needed to stay on the screen. One popup object, made from the template on
// first use and reused; a request while it floats is dropped.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/resources.hpp"

namespace engine::ui {
class RectTransform;
}

namespace game {

class PopupEffect : public engine::Component, public engine::SharedInstance<PopupEffect> {
 public:
  static constexpr engine::Vector2 kRise{0, 150};
  static constexpr float kRiseSeconds = 0.8f;

  // A UI rectangle with a text label somewhere under it.
  engine::Prefab popupEffect;
  bool isShowing = false;

  void Awake() override { SetInstance(this); }

  void ShowPopup(engine::ui::RectTransform& parent, const std::string& txtPopup);

  // The popup object, or null before the first popup (or once its parent is gone).
  engine::ui::RectTransform* spawnPopup() const { return spawnPopup_.Get(); }

 private:
  engine::ui::RectTransform* PopupUnder(engine::ui::RectTransform& parent);
  static engine::Vector2 IntoScreen(const engine::ui::RectTransform& popup);

  engine::Ref<engine::ui::RectTransform> spawnPopup_;
};

}  // namespace game
