#pragma once
// The tutorial of level 1: two instruction screens, a bobbing arrow over the safe tile
// and a trigger volume there that drops the floor once the player arrives; after the
// drop, a hint for every opponent still standing on what is left.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace game {

class EnemyAIController;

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

// Once the floor of level 1 has dropped and an opponent still stands on what is left,
// an instruction to push it off and an arrow over the standing opponent nearest the
// player; the arrow moves on when that one falls, and both go when none stands or the
// match ends.
class TutorialHint : public engine::Component, public engine::SharedInstance<TutorialHint> {
 public:
  engine::GameObject* Instruction = nullptr;
  engine::GameObject* Arrow = nullptr;
  // The arrow's tip above the opponent's body, and its bob.
  float arrowHeight = 1.5f;
  float bobHeight = 0.4f;

  // After the drop the opponents on falling tiles are well below the floor by then.
  static constexpr double kDelaySeconds = 1.0;
  // A body this far below a tile left in place, or this far out past its edge, is off it.
  static constexpr float kFallenDepth = 1.0f;
  static constexpr float kEdgeMargin = 0.3f;
  static constexpr double kBobSeconds = 0.8;

  void Awake() override;
  void Update() override;
  // The floor has dropped for good: watch who still stands on it.
  void FloorDropped();
  // The opponent the arrow points at, or null.
  EnemyAIController* target() const { return target_; }

 private:
  struct Footprint {
    engine::Vector3 centre;
    float halfX = 0, halfZ = 0;
  };
  bool OnWhatIsLeft(engine::Vector3 body) const;
  EnemyAIController* StandingNearestPlayer() const;
  void PointAt(EnemyAIController* enemy);
  void ShowInstruction(bool shown);
  void PlaceArrow();
  double droppedAt_ = -1;
  std::vector<Footprint> left_;  // the tiles left in place
  EnemyAIController* target_ = nullptr;
};

}  // namespace game
