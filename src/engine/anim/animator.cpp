/*
 * Runs one controller's state machine for one object and writes the resulting pose to its bones.
 * Evaluate drives it: it advances the clocks of the current state and of the one fading in, ends a
 * finished fade or looks for a transition, calls the states' behaviours, then blends and writes
 * the pose. Parameters sit in values_ as floats, in the controller's parameter order, and both
 * transitions and blends read them. Behaviours may disable the animator in the middle of a step,
 * so enabled() is tested again after they run and a reset is put off until the evaluation ends.
 */
#include "engine/anim/animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

// Behaviours are rebuilt before the reset; the reset clears started_, so the next Evaluate enters
// the new default state. The old state's exit behaviours are not called.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  MakeBehaviours();
  Reset();
}

// Runs each state's factories, giving this animator its own instances. The outer index equals the
// state index, so a state without behaviours still gets an empty list.
void Animator::MakeBehaviours() {
  behaviours_.clear();
  if (!controller_) return;
  for (const AnimatorState& s : controller_->states()) {
    auto& list = behaviours_.emplace_back();
    for (const auto& make : s.behaviours)
      list.push_back(make());
  }
}

// Returns parameters and machine to their starting values without calling any behaviour. The bones
// and the rest pose are left alone.
void Animator::Reset() {
  values_.clear();
  if (controller_) {
    for (const AnimatorParameter& p : controller_->parameters())
      values_.push_back(p.defaultValue);
  }
  started_ = false;
  current_ = controller_ ? controller_->defaultState() : 0;
  currentTime_ = 0;
  next_ = -1;
  nextTime_ = fadeElapsed_ = fadeDuration_ = 0;
  resetPending_ = false;
}

// ---- parameters ----------------------------------------------------------------

int Animator::Parameter(std::string_view name, AnimatorParameterType type, bool writing) const {
  // Gives the index into values_, or -1 when the name is unknown or its type differs. A name is
  // logged once per animator, whether the first miss was a read or a write.
  int p = controller_ ? controller_->FindParameter(name) : -1;
  const char* problem = nullptr;
  if (p < 0) {
    problem = "no parameter";
  } else if (controller_->parameters()[static_cast<size_t>(p)].type != type) {
    problem = "another type of parameter";
    p = -1;
  }
  if (problem && std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.emplace_back(name);
    Log("Animator on '", Component::name(), "': ", problem, " '", name, "'",
        writing ? "; not set" : "; reads as 0");
  }
  // values_ is filled by Reset, so a parameter the controller gained since then has no slot yet
  // and counts as missing.
  if (p >= 0 && static_cast<size_t>(p) >= values_.size()) return -1;
  return p;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (int p = Parameter(name, AnimatorParameterType::Float, true); p >= 0) values_[p] = value;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (int p = Parameter(name, AnimatorParameterType::Int, true); p >= 0)
    values_[p] = static_cast<float>(value);
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int p = Parameter(name, AnimatorParameterType::Bool, true); p >= 0)
    values_[p] = value ? 1.0f : 0.0f;
}

float Animator::GetFloat(std::string_view name) const {
  int p = Parameter(name, AnimatorParameterType::Float, false);
  return p >= 0 ? values_[p] : 0;
}

int Animator::GetInteger(std::string_view name) const {
  int p = Parameter(name, AnimatorParameterType::Int, false);
  return p >= 0 ? static_cast<int>(values_[p]) : 0;
}

bool Animator::GetBool(std::string_view name) const {
  int p = Parameter(name, AnimatorParameterType::Bool, false);
  return p >= 0 && values_[p] != 0;
}

bool Animator::HasParameter(std::string_view name) const {
  return controller_ && controller_->FindParameter(name) >= 0;
}

// ---- lifecycle -------------------------------------------------------------------

void Animator::Rebind() {
  // Whatever the bones hold now becomes the rest pose that later poses are offsets from. Calling
  // this while a clip plays makes that animated pose the new rest.
  bones_ = FindHumanBones(transform());
  for (int i = 0; i < kHumanBoneCount; ++i) {
    if (Transform* t = bones_.bones[i]) rest_[i] = {t->localPosition(), t->localRotation()};
  }
  bound_ = true;
}

void Animator::Awake() {
  if (!bound_) Rebind();
  // The constructor only stores the controller, so its behaviours and parameter values are made
  // here. Lists already built by SetController are kept.
  if (behaviours_.empty()) MakeBehaviours();
  if (!started_) Reset();
}

void Animator::OnEnable() {
  // Captures the bones before the next evaluation overwrites them. The first enabling is skipped,
  // since nothing has been played yet to blend from.
  if (everEnabled_ && enableBlendTime > 0 && isHuman()) {
    held_ = HeldPose();
    heldRemaining_ = enableBlendTime;
  }
  everEnabled_ = true;
  if (AnimatorSystem* system = AnimatorSystem::Of(engine())) system->Add(*this);
}

void Animator::OnDisable() {
  if (AnimatorSystem* system = AnimatorSystem::Of(engine())) system->Remove(*this);
  if (keepAnimatorStateOnDisable) return;
  // A behaviour has disabled its own animator during Evaluate. Resetting now would change current_
  // and next_ under the running step, so Evaluate does it on its way out.
  if (evaluating_) {
    resetPending_ = true;
  } else {
    Reset();
  }
}

void Animator::OnDestroy() {
  behaviours_.clear();
}

// ---- the machine -----------------------------------------------------------------

AnimatorStateInfo Animator::Info(int state, float time) const {
  // An index outside the states, such as next_ at -1 with no fade running, yields a default info.
  // The name points into the controller's own string.
  AnimatorStateInfo info;
  if (!controller_ || state < 0 || state >= static_cast<int>(controller_->states().size()))
    return info;
  const AnimatorState& s = controller_->states()[static_cast<size_t>(state)];
  info.stateIndex = state;
  info.name = s.name.c_str();
  info.time = time;
  float length = s.motion.length();
  // Not wrapped for looping: 3 s into a 2 s motion gives 1.5, so an exit time above 1 waits for
  // later rounds. A motion of no length stays at 0.
  info.normalizedTime = length > 0 ? time / length : 0;
  return info;
}

// Exit time and conditions must all be met; a transition with neither holds at once. Exit time is
// measured on the current state's clock.
bool Animator::Holds(const AnimatorTransition& t) const {
  if (t.hasExitTime && Info(current_, currentTime_).normalizedTime < t.exitTime) return false;
  for (const AnimatorCondition& c : t.conditions) {
    int p = controller_->FindParameter(c.parameter);
    if (p < 0 || static_cast<size_t>(p) >= values_.size()) return false;
    float v = values_[static_cast<size_t>(p)];
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If:
        ok = v != 0;
        break;
      case ConditionMode::IfNot:
        ok = v == 0;
        break;
      case ConditionMode::Greater:
        ok = v > c.threshold;
        break;
      case ConditionMode::Less:
        ok = v < c.threshold;
        break;
      case ConditionMode::Equals:
        ok = v == c.threshold;
        break;
      case ConditionMode::NotEqual:
        ok = v != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Returns the first match, so the order in which transitions were added is their priority.
// Any-state ones come first and skip the state already playing, or they would restart it each
// frame while their conditions hold. A state's own transitions may lead back to itself.
const AnimatorTransition* Animator::FindTransition() const {
  for (const AnimatorTransition& t : controller_->anyStateTransitions()) {
    if (t.destination != current_ && Holds(t)) return &t;
  }
  for (const AnimatorTransition& t :
       controller_->states()[static_cast<size_t>(current_)].transitions) {
    if (Holds(t)) return &t;
  }
  return nullptr;
}

void Animator::Enter(int state) {
  AnimatorStateInfo info = Info(state, 0);
  for (auto& b : behaviours_[static_cast<size_t>(state)]) {
    b->OnStateEnter(*this, info);
    // Once a behaviour disables the animator, the remaining behaviours of this state are not
    // called.
    if (!enabled()) return;
  }
}

void Animator::Exit(int state) {
  // The current state reports its own clock; another state is the one fading in and reports
  // nextTime_.
  AnimatorStateInfo info = Info(state, state == current_ ? currentTime_ : nextTime_);
  for (auto& b : behaviours_[static_cast<size_t>(state)]) {
    b->OnStateExit(*this, info);
    if (!enabled()) return;
  }
}

void Animator::UpdateState(int state) {
  AnimatorStateInfo info = Info(state, state == current_ ? currentTime_ : nextTime_);
  for (auto& b : behaviours_[static_cast<size_t>(state)]) {
    b->OnStateUpdate(*this, info);
    if (!enabled()) return;
  }
}

// The two flags tell Evaluate which state was entered this frame, so that it gets no update on top
// of its enter call.
void Animator::Begin(const AnimatorTransition& t, bool& currentEntered, bool& nextEntered) {
  // A cut: Exit runs before current_ and its clock change, so that behaviours still see the time
  // the old state reached.
  if (t.duration <= 0) {
    Exit(current_);
    current_ = t.destination;
    currentTime_ = 0;
    currentEntered = true;
    Enter(current_);
    return;
  }
  // A crossfade: the old state remains current and goes on being updated. Its exit call comes in
  // Evaluate when the fade is over.
  next_ = t.destination;
  nextTime_ = 0;
  fadeElapsed_ = 0;
  fadeDuration_ = t.duration;
  nextEntered = true;
  Enter(next_);
}

void Animator::Evaluate(float dt) {
  if (!isActiveAndEnabled() || !controller_ || controller_->states().empty()) return;
  if (!bound_) Rebind();
  // The per-state lists are indexed by state, so they are rebuilt when the controller's state
  // count has changed.
  if (behaviours_.size() != controller_->states().size()) MakeBehaviours();
  evaluating_ = true;
  // Behaviours read the frame time without the animator's speed, while the clocks use the scaled
  // one: 0.02 s at speed 0.5 gives deltaTime_ 0.02 and dt 0.01. Negative or non-finite input
  // counts as 0.
  deltaTime_ = std::isfinite(dt) ? std::max(dt, 0.0f) : 0;
  dt = std::isfinite(dt) ? std::max(dt, 0.0f) * speed : 0;
  const auto& states = controller_->states();
  auto stateSpeed = [&](int s) { return states[static_cast<size_t>(s)].speed; };
  bool currentEntered = false, nextEntered = false;
  // The first evaluation only enters the default state: its clock stays at 0 and no transition is
  // tried.
  if (!started_) {
    started_ = true;
    currentEntered = true;
    Enter(current_);
  } else {
    currentTime_ += dt * stateSpeed(current_);
    bool finished = false;
    if (next_ >= 0) {
      nextTime_ += dt * stateSpeed(next_);
      fadeElapsed_ += dt;
      // The incoming state takes over together with its clock, so its motion runs on without a
      // jump.
      if (fadeElapsed_ >= fadeDuration_) {
        Exit(current_);
        current_ = next_;
        currentTime_ = nextTime_;
        next_ = -1;
        finished = true;
      }
    }
    // Nothing interrupts a running fade, and the frame that ends one starts no other. A new
    // transition is looked for on the following evaluation.
    if (enabled() && next_ < 0 && !finished) {
      if (const AnimatorTransition* t = FindTransition()) Begin(*t, currentEntered, nextEntered);
    }
  }
  if (enabled() && !currentEntered) UpdateState(current_);
  if (enabled() && next_ >= 0 && !nextEntered) UpdateState(next_);
  evaluating_ = false;
  // A behaviour switched the animator off, so the bones keep what they had.
  if (!enabled()) {
    if (resetPending_) Reset();
    return;
  }
  WritePose(dt);
}

// ---- the pose ---------------------------------------------------------------------

HumanPose Animator::Sample(int state, float time) const {
  // A clip plays directly; otherwise the parameter picks a place among the children, which
  // Motion::Blend has sorted. A missing parameter counts as 0.
  const Motion& m = controller_->states()[static_cast<size_t>(state)].motion;
  if (m.clip) return m.clip->Sample(time);
  if (m.children.empty()) return {};
  int p = controller_->FindParameter(m.blendParameter);
  float v = p >= 0 && static_cast<size_t>(p) < values_.size() ? values_[p] : 0;
  const auto& c = m.children;
  if (v <= c.front().threshold || c.size() == 1) return c.front().clip->Sample(time);
  if (v >= c.back().threshold) return c.back().clip->Sample(time);
  // Finds the pair around v. With thresholds 0, 1, 3 and v = 2, i stops at 2, so a is at 1, b at 3
  // and t = (2 - 1) / 2 = 0.5.
  size_t i = 1;
  while (i + 1 < c.size() && v > c[i].threshold)
    ++i;
  const Motion::Child& a = c[i - 1];
  const Motion::Child& b = c[i];
  float span = b.threshold - a.threshold;
  float t = span > 0 ? (v - a.threshold) / span : 1;
  if (t <= 0) return a.clip->Sample(time);
  if (t >= 1) return b.clip->Sample(time);
  // Both clips are read at the same time in seconds, so they stay in step when their lengths are
  // equal.
  return LerpPose(a.clip->Sample(time), b.clip->Sample(time), t);
}

// The inverse of WritePose: the rest rotation and position are taken out of the bones' current
// values. Bones that were not found keep the default rotation.
HumanPose Animator::HeldPose() const {
  HumanPose held;
  for (int i = 0; i < kHumanBoneCount; ++i) {
    if (Transform* t = bones_.bones[i])
      held.rotations[i] = (rest_[i].rotation.Inverse() * t->localRotation()).normalized();
  }
  if (Transform* hips = bones_[HumanBodyBones::Hips]) {
    held.hipsOffset = hips->localPosition() - rest_[0].position;
  }
  return held;
}

void Animator::WritePose(float dt) {
  HumanPose pose = Sample(current_, currentTime_);
  // 0.1 s into a 0.25 s fade gives the incoming state a weight of 0.4.
  if (next_ >= 0 && fadeDuration_ > 0)
    pose = LerpPose(pose, Sample(next_, nextTime_), fadeElapsed_ / fadeDuration_);
  if (heldRemaining_ > 0 && enableBlendTime > 0) {
    // With enableBlendTime 0.5, a first step of 0.1 leaves 0.4, so the played pose weighs 1 - 0.4
    // / 0.5 = 0.2 and the held one the rest.
    heldRemaining_ = std::max(0.0f, heldRemaining_ - dt);
    pose = LerpPose(held_, pose, 1 - heldRemaining_ / enableBlendTime);
  }
  pose_ = pose;
  for (int i = 0; i < kHumanBoneCount; ++i) {
    Transform* t = bones_.bones[i];
    if (!t) continue;
    // Each write starts from the rest values, so offsets do not add up from frame to frame. Only
    // the hips take a shift.
    Vector3 p = rest_[i].position;
    if (i == static_cast<int>(HumanBodyBones::Hips)) p += pose.hipsOffset;
    t->SetLocalPosition(p);
    t->SetLocalRotation(rest_[i].rotation * pose.rotations[i]);
  }
}

}  // namespace engine
