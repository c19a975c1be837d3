#pragma once
// An engine with the animation system and a small humanoid skeleton under one object;
// frames of 1/60 s; log lines collected.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "support/engine_with_systems.hpp"

namespace animtest {

using engine::Animator;
using engine::AnimatorController;
using engine::HumanBodyBones;
using engine::Quaternion;
using engine::Vector3;

inline constexpr float kFrame = 1.0f / 60.0f;

// A clip that holds one bone turned by `degrees` about x, for `length` seconds.
inline engine::ClipPtr Hold(HumanBodyBones bone, float degrees, float length = 1,
                            Vector3 hips = {}) {
  auto clip = std::make_shared<engine::AnimationClip>("hold", true);
  engine::HumanPose pose;
  pose[bone] = Quaternion::Euler(degrees, 0, 0);
  pose.hipsOffset = hips;
  clip->AddKey(0, pose);
  clip->AddKey(length, pose);
  return clip;
}

// The x angle a bone's local rotation holds (for rotations about x only).
inline float XDegrees(const engine::Transform& t) {
  Quaternion q = t.localRotation();
  return 2 * std::atan2(q.x, q.w) * engine::kRad2Deg;
}

class AnimFixture : public ::testing::Test {
 protected:
  AnimFixture() : system(*engine.systems.animation) {
    engine::log::SetStderr(false);
    engine::Trace::SetListener([this](const engine::json::Value& e) {
      if (e.Find("ev")->AsString() == "log") logs.push_back(e.Find("line")->AsString());
    });
  }
  ~AnimFixture() override {
    engine::Trace::SetListener(nullptr);
    engine::log::SetStderr(true);
  }

  // Hips under the root, the rest of the chain under the hips (names only matter).
  engine::GameObject& Skeleton(const std::string& name = "Character") {
    engine::GameObject& root = engine.CreateObject(name);
    engine::Transform* hips = &engine.CreateObject("Hips", &root.transform()).transform();
    hips->SetLocalPosition({0, 0.7f, 0});
    engine::Transform* spine = &engine.CreateObject("Spine", hips).transform();
    engine.CreateObject("Chest", spine);
    engine::Transform* leg = &engine.CreateObject("LeftUpperLeg", hips).transform();
    leg->SetLocalPosition({-0.13f, -0.08f, 0});
    engine.CreateObject("LeftLowerLeg", leg);
    return root;
  }

  Animator& AnimatorOn(engine::GameObject& root, std::shared_ptr<AnimatorController> c) {
    return root.AddComponent<Animator>(std::move(c));
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(kFrame);
  }

  bool Logged(const std::string& part) const {
    for (const auto& l : logs) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }

  test_support::EngineWithSystems engine{1, {.systems = engine::SystemOptions::kAnimation}};
  engine::AnimatorSystem& system;
  std::vector<std::string> logs;
};

}  // namespace animtest
