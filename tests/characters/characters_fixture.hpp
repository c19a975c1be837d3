#pragma once
// A headless engine with the app's systems (tweens, animation, input, physics, the
// headless renderer, silent audio, the UI), stored settings in memory, the wall clock
// held still, the trace collected, and the match controller present. Frames are one
// physics step (0.02 s) long, so each frame runs exactly one FixedUpdate.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/trace.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/headless_renderer.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/characters/manager_joystick.hpp"
#include "game/match/game_play_controller.hpp"
#include "support/traced_engine_fixture.hpp"

namespace chartest {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

inline constexpr double kStep = 0.02;

class CharactersFixture : public test_support::TracedEngineFixture {
 protected:
  CharactersFixture() : TracedEngineFixture(11) {}

  void SetUp() override {
    TracedEngineFixture::SetUp();
    engine.clock().Freeze(engine::Clock::kUnixEpochTicks +
                          1'700'000'000LL * engine::Clock::kTicksPerSecond);
    engine::Trace::SetTimeSource([this] { return engine.frameTime(); });
    game::ManagerJoystick::isOnTouch = false;
    controller =
        &engine.CreateObject("GamePlayController").AddComponent<game::GamePlayController>();
  }
  void OnTrace(const engine::json::Value& e) override { events.push_back(e); }

  void TearDown() override {
    game::ManagerJoystick::isOnTouch = false;
    TracedEngineFixture::TearDown();
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(kStep);
  }
  void Seconds(double s) { Steps(static_cast<int>(s / kStep + 0.5)); }

  // A static floor tagged "Ground" whose top is at y = 0.
  GameObject& Floor(Vector3 size = {20, 1, 20}) {
    GameObject& floor = engine.CreateObject("Floor");
    floor.SetTag("Ground");
    floor.transform().SetPosition({0, -size.y / 2, 0});
    floor.AddComponent<engine::BoxCollider>().SetSize(size);
    return floor;
  }
  // A trigger volume with a tag, such as the kill volume.
  engine::BoxCollider& Volume(const char* tag, Vector3 centre, Vector3 size) {
    GameObject& o = engine.CreateObject(tag);
    o.SetTag(tag);
    o.transform().SetPosition(centre);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    return box;
  }

  int Count(const std::string& ev) const {
    int n = 0;
    for (const auto& e : events)
      n += e.Find("ev")->AsString() == ev;
    return n;
  }
  bool Logged(const std::string& part) const {
    for (const auto& e : events) {
      if (e.Find("ev")->AsString() == "log" &&
          e.Find("line")->AsString().find(part) != std::string::npos)
        return true;
    }
    return false;
  }

  std::vector<engine::json::Value> events;
  engine::Input* input = engine.systems.input;
  game::GamePlayController* controller = nullptr;
};

// Yaw of a rotation in degrees, in (-180, 180].
inline float Yaw(Quaternion q) {
  Vector3 f = q * Vector3::forward();
  return std::atan2(f.x, f.z) * engine::kRad2Deg;
}

}  // namespace chartest
