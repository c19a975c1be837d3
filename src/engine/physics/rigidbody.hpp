#pragma once
// A rigid body on an object. Dynamic bodies move under gravity, forces and
// contacts and write their pose back to the transform each fixed step (a transform
// moved by code teleports the body). Kinematic bodies follow their transform,
// tweens included, and push dynamic bodies out of their way. The body's shape is
// made of the solid colliders on the same object; its centre of mass is their
// centre.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class PhysicsWorld;

namespace physics_detail {
class Impl;
struct Entry;
struct Record;
}  // namespace physics_detail

enum class ForceMode {
  Force,          // continuous, in newtons, for the next step only: dv = F / m * dt
  Acceleration,   // continuous, ignoring mass: dv = a * dt
  Impulse,        // instantaneous momentum change: dv = J / m
  VelocityChange  // instantaneous, ignoring mass: dv = v
};

class Rigidbody : public Component {
 public:
  float mass() const { return mass_; }
  void SetMass(float mass);
  bool isKinematic() const { return isKinematic_; }
  // A body made dynamic starts at rest; a body made kinematic stops.
  void SetIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  // Off: the body still moves but touches nothing and enters no trigger.
  bool detectCollisions() const { return detectCollisions_; }
  void SetDetectCollisions(bool on);
  // Velocity damping per second (0: none).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool frozen);

  Vector3 velocity() const;
  void SetVelocity(Vector3 velocity);
  // Radians per second about each world axis.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 velocity);
  Vector3 worldCenterOfMass() const;

  // Ignored by kinematic bodies. Continuous modes act during the next step only.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  // At a world point: the same change of velocity plus the spin it causes.
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::Impl;
  void Changed();
  // The Bullet side brought up to date, or null outside the world.
  physics_detail::Entry* Live() const;

  PhysicsWorld* world_ = nullptr;
  physics_detail::Record* record_ = nullptr;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  bool detectCollisions_ = true;
  bool freezeRotation_ = false;
  // Kept while the body is outside the world.
  Vector3 velocity_{};
  Vector3 angularVelocity_{};
};

}  // namespace engine
