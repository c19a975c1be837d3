#pragma once
// The animation state machine of one object: the parameters of its controller, the
// state playing (and the one it crossfades to), the behaviours on those states and the
// pose they give the humanoid bones under the object. The animation system evaluates
// every enabled animator once a frame, after tweens (docs/frame_order.md); a disabled
// animator drives nothing. There is no root motion: the object itself never moves.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.hpp"
#include "engine/core/human_bones.hpp"
#include "engine/anim/human_pose.hpp"
#include "engine/core/component.hpp"

namespace engine {

class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller)
      : controller_(std::move(controller)) {}

  float speed = 1;
  // Off: disabling resets the machine to its first state and parameters to defaults.
  bool keepAnimatorStateOnDisable = false;
  // Seconds over which a re-enabled animator blends from the pose the bones hold.
  float enableBlendTime = 0;

  const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const {
    return controller_;
  }
  // Starts over with another controller (its behaviours are made afresh).
  void SetController(std::shared_ptr<const AnimatorController> controller);

  // Parameters by name. An unknown name, or one of another type, is ignored with one
  // log line per name; reading it gives 0 / false.
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // The humanoid bones found under this object when it woke (or at Rebind).
  Transform* GetBoneTransform(HumanBodyBones bone) const { return bones_[bone]; }
  bool isHuman() const { return bones_[HumanBodyBones::Hips] != nullptr; }
  // Finds the bones again and takes their current local values as the rest pose.
  void Rebind();

  AnimatorStateInfo GetCurrentAnimatorStateInfo() const { return Info(current_, currentTime_); }
  AnimatorStateInfo GetNextAnimatorStateInfo() const { return Info(next_, nextTime_); }
  bool IsInTransition() const { return next_ >= 0; }
  // The first behaviour of type T on any state (or on one state), or null.
  template <class T>
  T* GetBehaviour(int state = -1) const {
    for (size_t s = 0; s < behaviours_.size(); ++s) {
      if (state >= 0 && static_cast<int>(s) != state) continue;
      for (const auto& b : behaviours_[s]) {
        if (auto* t = dynamic_cast<T*>(b.get())) return t;
      }
    }
    return nullptr;
  }

  // One frame of dt seconds: transitions, the states' behaviours, then the pose.
  void Evaluate(float dt);
  // The frame time of the evaluation under way (the last one between evaluations).
  float deltaTime() const { return deltaTime_; }
  // The pose last written to the bones, as offsets from the rest pose.
  const HumanPose& pose() const { return pose_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Rest {
    Vector3 position;
    Quaternion rotation;
  };

  int Parameter(std::string_view name, AnimatorParameterType type, bool writing) const;
  void Reset();
  void MakeBehaviours();
  AnimatorStateInfo Info(int state, float time) const;
  const AnimatorTransition* FindTransition() const;
  bool Holds(const AnimatorTransition& t) const;
  void Begin(const AnimatorTransition& t, bool& currentEntered, bool& nextEntered);
  void Enter(int state);
  void Exit(int state);
  void UpdateState(int state);
  HumanPose Sample(int state, float time) const;
  void WritePose(float dt);
  HumanPose HeldPose() const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<float> values_;
  std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
  mutable std::vector<std::string> warned_;
  HumanBones bones_;
  std::array<Rest, kHumanBoneCount> rest_{};
  bool bound_ = false;

  bool started_ = false;
  int current_ = 0;
  float currentTime_ = 0;
  int next_ = -1;
  float nextTime_ = 0;
  float fadeElapsed_ = 0;
  float fadeDuration_ = 0;
  float deltaTime_ = 0;

  HumanPose pose_;
  HumanPose held_;
  float heldRemaining_ = 0;
  bool everEnabled_ = false;
  bool evaluating_ = false;
  bool resetPending_ = false;
};

}  // namespace engine
