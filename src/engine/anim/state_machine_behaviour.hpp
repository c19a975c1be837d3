#pragma once
// Game logic attached to a state of an animator: the animator calls it when the state is
// entered, at each later frame while the state plays (during transitions too) and when
// it is left. Each animator gets its own copy of the behaviours its controller lists.
namespace engine {

class Animator;

struct AnimatorStateInfo {
  int stateIndex = -1;
  const char* name = "";
  float time = 0;            // seconds since the state was entered
  float normalizedTime = 0;  // time over the length of its motion (loops count up)
};

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*info*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*info*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*info*/) {}
};

}  // namespace engine
