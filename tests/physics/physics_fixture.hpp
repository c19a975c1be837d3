/*
 * Gives the physics tests an engine that runs the physics system, and helpers that build scenes
 * and check results. PhysicsTest holds the engine and a reference to its world, and Steps advances
 * them together. The builders make a static object when they add a collider alone, and a dynamic
 * one when they add a Rigidbody too. TriggerLog and LogCapture turn trigger events and log lines
 * into strings that a test can compare.
 */
#pragma once
// An engine with the physics world installed, stepped in frames of one fixed
// step, and small builders for the scenes the tests drop things into.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/joint.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/ragdoll.hpp"
#include "engine/physics/rigidbody.hpp"
#include "support/engine_with_systems.hpp"

namespace phys {

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::CharacterController;
using engine::Collider;
using engine::Engine;
using engine::ForceMode;
using engine::GameObject;
using engine::PhysicsWorld;
using engine::Quaternion;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vector3;

// Has to equal the frame time used in Steps; the tests work out expected speeds and distances with
// it.
inline constexpr float kStep = 0.02f;

// Every log line while it lives; stderr stays quiet.
class LogCapture {
 public:
  LogCapture() {
    engine::log::SetStderr(false);
    // The listener is set for the whole program and points at this object, so it must be gone
    // before the object is; the destructor sees to that.
    engine::Trace::SetListener([this](const engine::json::Value& line) {
      const auto* ev = line.Find("ev");
      const auto* text = line.Find("line");
      if (ev && text && ev->AsString() == "log") lines.push_back(text->AsString());
    });
  }
  ~LogCapture() {
    engine::Trace::SetListener(nullptr);
    engine::log::SetStderr(true);
  }
  bool Contains(const std::string& part) const {
    for (const auto& l : lines) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> lines;
};

// Writes "<own object> enter|exit <other object>" for every trigger event.
class TriggerLog : public engine::Component {
 public:
  explicit TriggerLog(std::vector<std::string>& out) : out_(out) {}
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }

 private:
  void Note(const char* what, Collider& other) {
    out_.push_back(name() + " " + what + " " + other.name());
  }
  // The test's own list, not a copy, so it has to be alive whenever an event arrives; several logs
  // may share one.
  std::vector<std::string>& out_;
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : world(*engine.systems.physics) {}

  void Steps(int n) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(0.02);  // exactly one fixed step per frame
  }

  // A static slab whose top face is at y = top.
  GameObject& Floor(float top = 0, Vector3 size = {40, 1, 40}, Vector3 at = {}) {
    GameObject& o = engine.CreateObject("Floor");
    // at.y is unused, since top sets the height: by default the centre is at 0 - 1 * 0.5 = -0.5.
    o.transform().SetPosition({at.x, top - size.y * 0.5f, at.z});
    o.AddComponent<BoxCollider>().SetSize(size);
    return o;
  }

  GameObject& Crate(const std::string& name, Vector3 at, Vector3 size = {1, 1, 1}, float mass = 1) {
    GameObject& o = engine.CreateObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider>().SetSize(size);
    o.AddComponent<Rigidbody>().SetMass(mass);
    return o;
  }

  GameObject& Ball(const std::string& name, Vector3 at, float radius = 0.5f, float mass = 1) {
    GameObject& o = engine.CreateObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<SphereCollider>().SetRadius(radius);
    o.AddComponent<Rigidbody>().SetMass(mass);
    return o;
  }

  GameObject& Volume(const std::string& name, Vector3 at, Vector3 size, const std::string& tag) {
    GameObject& o = engine.CreateObject(name);
    o.SetTag(tag);
    o.transform().SetPosition(at);
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    return o;
  }

  // Declared before world, because members are initialised in this order and world is bound to a
  // system inside engine.
  test_support::EngineWithSystems engine{1, {.systems = engine::SystemOptions::kPhysics}};
  PhysicsWorld& world;
};

// Checks each component by itself, so the distance between the two may reach 1.73 times the
// tolerance; a NaN component fails.
inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace phys
