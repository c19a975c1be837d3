#pragma once
// What the characters see of the running match, and the few calls they make into it.
// The match sets the shared instance; characters include only this view.
#include "engine/core/component.hpp"
#include "game/shared/target_ai.hpp"

namespace game {

class EnemyAIController;
class ManagerJoystick;

class MatchView : public engine::SharedInstance<MatchView> {
 public:
  virtual bool started() const = 0;
  virtual bool won() const = 0;
  virtual bool newTurn() const = 0;
  virtual bool inShop() const = 0;
  virtual bool grid3x3() const = 0;
  virtual ManagerJoystick* joystick() const = 0;
  // The opponent's place in the level's spawn list, or -1.
  virtual int OpponentIndex(const EnemyAIController& enemy) const = 0;

  virtual void CheckWin() = 0;
  virtual void InterAdsShow() = 0;
  virtual TargetAI GetTarget(engine::Transform& obj) = 0;

 protected:
  ~MatchView() = default;
};

}  // namespace game
