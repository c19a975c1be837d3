#pragma once
// An engine with the tween system installed, run in headless 1/60 s frames.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/tween/tweens.hpp"

namespace tweentest {

inline constexpr double kFrame = 1.0 / 60.0;

class TweenFixture : public ::testing::Test {
 protected:
  TweenFixture() : system(engine.AddSystem(std::make_unique<engine::tween::TweenSystem>(engine))) {}

  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(kFrame);
  }
  int64_t frame() const { return engine.time().frameCount; }

  engine::Engine engine;
  engine::tween::TweenSystem& system;
  engine::GameObject& object = engine.CreateObject("Target");
  engine::Transform& transform = object.transform();
};

}  // namespace tweentest
