/*
 * Builds and checks the shared description that animators play from. Parameters, states and
 * transitions refer to each other by name or index, so the order of calls matters: parameters
 * before the conditions and blends that use them, states before the transitions between them.
 * Rejected additions are logged and leave the controller as it was.
 */
#include "engine/anim/animator_controller.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

namespace engine {

Motion Motion::Blend(std::string parameter, std::vector<Child> children) {
  // Animator::Sample searches for neighbours in ascending order. The stable sort keeps children
  // with equal thresholds in the order given.
  std::stable_sort(children.begin(), children.end(),
                   [](const Child& a, const Child& b) { return a.threshold < b.threshold; });
  return {nullptr, std::move(parameter), std::move(children)};
}

float Motion::length() const {
  if (clip) return clip->length();
  // A blend counts in its longest child, whatever the parameter's value: children of 0.64 s and
  // 1.2 s give 1.2. Without any clip the length is 0.
  float longest = 0;
  for (const Child& c : children) {
    if (c.clip) longest = std::max(longest, c.clip->length());
  }
  return longest;
}

void AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                      float defaultValue) {
  // The first declaration keeps its type and default.
  if (FindParameter(name) >= 0) {
    Log("AnimatorController '", name_, "': parameter '", name, "' exists already");
    return;
  }
  parameters_.push_back({std::move(name), type, defaultValue});
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::AddState(std::string name, Motion motion) {
  AnimatorState s;
  s.name = std::move(name);
  s.motion = std::move(motion);
  // Only a warning: the state is added all the same, and the animator blends it at value 0 while
  // the parameter is missing.
  if (s.motion.isBlend() && FindParameter(s.motion.blendParameter) < 0) {
    Log("AnimatorController '", name_, "': state '", s.name, "' blends by unknown parameter '",
        s.motion.blendParameter, "'");
  }
  states_.push_back(std::move(s));
  // The index is the state's identity for transitions, behaviours and the default state.
  return static_cast<int>(states_.size()) - 1;
}

void AnimatorController::SetDefaultState(int state) {
  // A bad index leaves the earlier default in place.
  if (state < 0 || state >= static_cast<int>(states_.size())) {
    Log("AnimatorController '", name_, "': no state ", state, " to start in");
    return;
  }
  defaultState_ = state;
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Checks against what has been added so far, so a transition to a state added later is refused.
bool AnimatorController::Valid(const AnimatorTransition& t) const {
  if (t.destination < 0 || t.destination >= static_cast<int>(states_.size())) {
    Log("AnimatorController '", name_, "': transition to missing state ", t.destination);
    return false;
  }
  for (const AnimatorCondition& c : t.conditions) {
    int p = FindParameter(c.parameter);
    if (p < 0) {
      Log("AnimatorController '", name_, "': condition on unknown parameter '", c.parameter, "'");
      return false;
    }
    // If and IfNot go only with bools, the comparing modes only with floats and ints: Greater on a
    // bool is refused, and so is If on an int.
    bool isBool = parameters_[static_cast<size_t>(p)].type == AnimatorParameterType::Bool;
    bool boolMode = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot;
    if (isBool != boolMode) {
      Log("AnimatorController '", name_, "': condition on '", c.parameter,
          "' does not suit its type");
      return false;
    }
  }
  return true;
}

bool AnimatorController::AddTransition(int from, AnimatorTransition transition) {
  if (from < 0 || from >= static_cast<int>(states_.size())) {
    Log("AnimatorController '", name_, "': transition from missing state ", from);
    return false;
  }
  if (!Valid(transition)) return false;
  states_[static_cast<size_t>(from)].transitions.push_back(std::move(transition));
  return true;
}

bool AnimatorController::AddAnyStateTransition(AnimatorTransition transition) {
  if (!Valid(transition)) return false;
  anyState_.push_back(std::move(transition));
  return true;
}

}  // namespace engine
