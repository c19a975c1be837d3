/*
 * Builds a small physics test from plain engine parts: static floor and trigger volume first, then
 * three bodies that carry a Rigidbody. Once the scene runs, the engine moves the bodies and calls
 * the logger on the volume when a collider crosses its bounds. The start positions decide which
 * bodies cross it, so they and the volume's size have to be changed together.
 */
#include "scenes/physics_drop_scene.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr Vector3 kFloorSize{30, 1, 30};
// Centre and size put the volume at x and z from -1.5 to 1.5 and y from 0 to 2, standing right on
// the floor.
constexpr Vector3 kVolumeCentre{0, 1, 0};
constexpr Vector3 kVolumeSize{3, 2, 3};
constexpr const char* kVolumeTag = "Ground";
// The crate's underside starts at 3.5, 1.5 above the volume, so it falls before it enters.
constexpr Vector3 kCrateStart{0, 4, 0};
constexpr Vector3 kCrateSize{1, 1, 1};
constexpr float kCrateMass = 2;
// At height 0.5 the ball just touches the floor. Its near side is at z 0.6, and the crate's side
// at 0.5, a gap of 0.1.
constexpr Vector3 kBallStart{-6, 0.5f, 1.1f};  // rolls past the crate, inside the volume
constexpr float kBallRadius = 0.5f;
constexpr Vector3 kBallVelocity{4, 0, 0};
// The pill's nearest side is at x 2.7, clear of the volume's edge at 1.5.
constexpr Vector3 kPillStart{3, 3, 2};
constexpr float kPillRadius = 0.3f;
constexpr float kPillHeight = 1.2f;

// Writes a line for every collider entering or leaving its trigger.
class TriggerLogger : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override { Note("entered", other); }
  void OnTriggerExit(engine::Collider& other) override { Note("left", other); }

 private:
  void Note(const char* what, const engine::Collider& other) {
    engine::Log("PhysicsDrop: ", other.name(), " ", what, " ", name(), " at ", time().time, " s");
  }
};

GameObject& Place(engine::Engine& e, const char* name, Vector3 at) {
  GameObject& o = e.CreateObject(name);
  o.transform().SetPosition(at);
  return o;
}

}  // namespace

void BuildPhysicsDropScene(engine::Engine& e) {
  // Lowered by half its thickness, so the top surface lies at y 0.
  GameObject& floor = Place(e, "Floor", {0, -kFloorSize.y / 2, 0});
  floor.AddComponent<engine::BoxCollider>().SetSize(kFloorSize);

  GameObject& volume = Place(e, "Volume", kVolumeCentre);
  volume.SetTag(kVolumeTag);
  auto& box = volume.AddComponent<engine::BoxCollider>();
  box.SetSize(kVolumeSize);
  box.SetIsTrigger(true);
  volume.AddComponent<TriggerLogger>();

  GameObject& crate = Place(e, "Crate", kCrateStart);
  crate.AddComponent<engine::BoxCollider>().SetSize(kCrateSize);
  crate.AddComponent<engine::Rigidbody>().SetMass(kCrateMass);

  GameObject& ball = Place(e, "Ball", kBallStart);
  ball.AddComponent<engine::SphereCollider>().SetRadius(kBallRadius);
  ball.AddComponent<engine::Rigidbody>().SetVelocity(kBallVelocity);

  GameObject& pill = Place(e, "Pill", kPillStart);
  auto& capsule = pill.AddComponent<engine::CapsuleCollider>();
  capsule.SetRadius(kPillRadius);
  capsule.SetHeight(kPillHeight);
  pill.AddComponent<engine::Rigidbody>();
}

}  // namespace scenes
