#pragma once
// An opacity fade on a panel, run each time the component is enabled: a fade in from
// 0.7 to fadeInAmount over 3 seconds, or a fade out from 0 to fadeOutAmount over 0.7.
#include "engine/core/component.hpp"
#include "engine/tween/tween.hpp"

namespace engine::ui {
class CanvasGroup;
}

namespace game {

class FadeEffect : public engine::Component {
 public:
  static constexpr float kFadeInFrom = 0.7f, kFadeInSeconds = 3;
  static constexpr float kFadeOutFrom = 0, kFadeOutSeconds = 0.7f;

  engine::ui::CanvasGroup* fadePanel = nullptr;
  float fadeInAmount = 1;
  float fadeOutAmount = 0.55f;
  bool isFadeIn = false;

  void OnEnable() override { Fader(); }
  void Fader();

 private:
  engine::tween::Tween fade_;
};

}  // namespace game
