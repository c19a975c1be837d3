/*
 * Provides one target object and a frame-stepped clock, so that tests can state times as whole
 * frames.
 */
#pragma once
// An engine with the tween system installed, run in headless 1/60 s frames.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/tween/tweens.hpp"
#include "support/engine_with_systems.hpp"

namespace tweentest {

inline constexpr double kFrame = 1.0 / 60.0;

class TweenFixture : public ::testing::Test {
 protected:
  TweenFixture() : system(*engine.systems.tweens) {}

  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(kFrame);
  }
  int64_t frame() const { return engine.time().frameCount; }

  // Must stay above the references below: members are initialised in declaration order, and each
  // of them is obtained from this engine directly or through the object.
  test_support::EngineWithSystems engine{1, {.systems = engine::SystemOptions::kTweens}};
  engine::tween::TweenSystem& system;
  engine::GameObject& object = engine.CreateObject("Target");
  engine::Transform& transform = object.transform();
};

}  // namespace tweentest
