#pragma once
// The praise word that sweeps across the screen when the player knocks an opponent over:
// a fast entry from one side, a slow drift over the centre and a fast exit on the other
// side. One sweep at a time; a request during a sweep is dropped.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/render/handles.hpp"
#include "game/effects/praise_effect_text.hpp"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace game {

class PraiseEffect : public engine::Component, public engine::SharedInstance<PraiseEffect> {
 public:
  using TextType = PraiseEffectText::TextType;

  // Canvas units from the centre line: off-screen, and the ends of the slow drift.
  static constexpr float kOffScreen = 950;
  static constexpr float kSlowOffset = 150;
  static constexpr float kEntrySeconds = 0.2f;
  static constexpr float kDriftSeconds = 0.8f;
  static constexpr float kExitSeconds = 0.3f;

  engine::ui::Image* imgTextEffect = nullptr;
  engine::Sprite spPerfect, spGreat, spExcellent, spCool, spGood;
  engine::ui::RectTransform* RectDodge = nullptr;
  engine::Vector2 OriginPos, Pos1, Pos2, SlowPos, StartSlowPos;

  void Awake() override;
  void Start() override { Init(); }

  void PraiseEffectShow(TextType textType);
  void ConvertText(TextType textType);
  void Init();

  bool isRunning() const { return _isRunning; }
  engine::Vector2 entryPoint() const { return _newPos1; }
  engine::Vector2 exitPoint() const { return _newPos2; }

 private:
  void Finish();

  engine::Vector2 _newPos1, _newPos2;
  bool _isRunning = false;
  engine::Random stream_;
};

}  // namespace game
