#pragma once
// What the match keeps of an opponent: its target, whether it died and its body.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "game/match/target_ai.hpp"

namespace game {

class EnemyAIController : public engine::Component {
 public:
  TargetAI targetAI;
  bool isDie = false;
  // The transform that moves with the opponent's body (its animator's object).
  engine::Transform* body = nullptr;

  engine::Transform& BodyTransform() { return body ? *body : transform(); }
  // Its place in the level's spawn order, or -1.
  int SpawnIndex() const;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
