#pragma once
// The asset behind an animator: named parameters (float, int, bool) with defaults,
// states that play a clip or a blend of clips along one parameter, transitions with
// conditions on parameters (and an optional exit time) and a crossfade, and the
// behaviours attached to states. Shared by every animator that plays it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.hpp"
#include "engine/anim/state_machine_behaviour.hpp"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0;  // bools: 0 or 1
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

// A clip, or clips placed along a float (or int) parameter: between two thresholds the
// two neighbours blend linearly; outside them the nearest one plays alone.
struct Motion {
  ClipPtr clip;
  std::string blendParameter;
  struct Child {
    float threshold;
    ClipPtr clip;
  };
  std::vector<Child> children;  // ascending thresholds

  static Motion Clip(ClipPtr clip) { return {std::move(clip), {}, {}}; }
  static Motion Blend(std::string parameter, std::vector<Child> children);
  bool isBlend() const { return !children.empty(); }
  // The length the state's normalised time counts in.
  float length() const;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  ConditionMode mode = ConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

struct AnimatorTransition {
  int destination = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;      // normalised time of the source state
  float duration = 0.25f;  // crossfade, seconds
};

struct AnimatorState {
  std::string name;
  Motion motion;
  float speed = 1;
  std::vector<AnimatorTransition> transitions;
  std::vector<std::function<std::unique_ptr<StateMachineBehaviour>()>> behaviours;
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = "Animator") : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  // A parameter; a second one of the same name is refused with a log line.
  void AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
  void AddFloat(std::string name, float value = 0) {
    AddParameter(std::move(name), AnimatorParameterType::Float, value);
  }
  void AddInt(std::string name, int value = 0) {
    AddParameter(std::move(name), AnimatorParameterType::Int, static_cast<float>(value));
  }
  void AddBool(std::string name, bool value = false) {
    AddParameter(std::move(name), AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
  }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  // Index of a parameter, -1 when there is none of that name.
  int FindParameter(std::string_view name) const;

  // States; the first one added is where the machine starts unless SetDefaultState says.
  int AddState(std::string name, Motion motion);
  void SetDefaultState(int state);
  int defaultState() const { return defaultState_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  AnimatorState& state(int index) { return states_.at(static_cast<size_t>(index)); }
  int FindState(std::string_view name) const;

  // A transition out of one state, or out of any state (tried first, never to the state
  // already playing). Conditions on unknown parameters, or of a mode that does not suit
  // the parameter's type, are refused with a log line and the transition is not added.
  bool AddTransition(int from, AnimatorTransition transition);
  bool AddAnyStateTransition(AnimatorTransition transition);
  const std::vector<AnimatorTransition>& anyStateTransitions() const { return anyState_; }

  // Each animator playing this controller gets a copy of prototype on that state.
  template <class T>
  void AddBehaviour(int state, T prototype = T()) {
    states_.at(static_cast<size_t>(state))
        .behaviours.push_back([prototype]() -> std::unique_ptr<StateMachineBehaviour> {
          return std::make_unique<T>(prototype);
        });
  }

 private:
  bool Valid(const AnimatorTransition& t) const;

  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> anyState_;
  int defaultState_ = 0;
};

}  // namespace engine
