#pragma once
// The tutorial of level 1: two instruction screens, a bobbing arrow over the safe tile
// and a trigger volume there that drops the floor once the player arrives.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace game {

class Tutorial : public engine::Component {
 public:
  engine::GameObject* TutorialStep1 = nullptr;
  engine::GameObject* TutorialStep2 = nullptr;
  engine::GameObject* Arrow = nullptr;

  static constexpr double kStepSeconds = 1.6;

  void Awake() override;
  // Hiding the tutorial takes its arrow away too.
  void OnDisable() override;
  void TutorialBegin();
  engine::Routine waitTutorialStep();

 private:
  engine::Ref<engine::GameObject> arrow_;
};

class TutorialArrow : public engine::Component {
 public:
  engine::Vector3 originPos{};
  engine::Vector3 secondPos{};
  float highdistance = 1;

  static constexpr float kHalfBobSeconds = 0.4f;

  void Start() override;
  void DoActionTutorial();
};

class TutorialTrigger : public engine::Component {
 public:
  engine::GameObject* Tutorial = nullptr;
  bool isDetectionPlayer = false;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
