/*
 * Keeps the settings of a rigid body as a component and passes them on to the Bullet body that the
 * physics world holds for it. Property setters check the value, store it and mark the record
 * dirty, and the world applies it at its next flush. Velocities, forces and wake-ups instead go
 * straight to the Bullet body, which Live() finds after flushing. Without a world the setters
 * still store their values, but nothing moves.
 */
#include "engine/physics/rigidbody.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/world_impl.hpp"

namespace engine {
namespace {

using physics_detail::Entry;
using physics_detail::FromBt;
using physics_detail::Kind;
using physics_detail::ToBt;

bool Finite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// Flushes before the lookup, because queued changes may create or alter the entry. The pointer is
// fetched anew for each call and not stored, and null means there is no Bullet body to act on.
Entry* Rigidbody::Live() const {
  if (!world_ || !record_) return nullptr;
  world_->impl().Flush();
  return world_->impl().EntryOf(*this);
}

// The world is looked up once here and kept. If there is none, the enable, disable and change
// hooks do nothing.
void Rigidbody::Awake() {
  world_ = PhysicsWorld::Of(engine());
  if (!world_) Log("Rigidbody on '", name(), "': no physics world in this run; it will not move");
}

void Rigidbody::OnEnable() {
  if (world_) world_->impl().AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->impl().RemoveBody(*this);
}

// Only queues the change, so several setters in a row are applied together by one flush. With no
// record there is nothing to mark, and the stored fields hold the values.
void Rigidbody::Changed() {
  if (world_ && record_) world_->impl().MarkFlagsDirty(*record_);
}

void Rigidbody::SetMass(float mass) {
  // The negated comparison also refuses NaN, for which every comparison is false.
  if (!(mass > 0) || !std::isfinite(mass)) {
    Log("Rigidbody on '", name(), "': mass ", mass, " is not positive; kept ", mass_);
    return;
  }
  mass_ = mass;
  Changed();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  // A body that switches starts at rest in either state. Setting the state it already has returns
  // earlier and keeps the velocity.
  velocity_ = angularVelocity_ = {};
  Changed();
}

void Rigidbody::SetUseGravity(bool on) {
  if (on == useGravity_) return;
  useGravity_ = on;
  Changed();
}

void Rigidbody::SetDetectCollisions(bool on) {
  if (on == detectCollisions_) return;
  detectCollisions_ = on;
  Changed();
}

void Rigidbody::SetDrag(float drag) {
  // Zero is allowed and means no damping, unlike a mass of zero.
  if (!std::isfinite(drag) || drag < 0) {
    Log("Rigidbody on '", name(), "': drag ", drag, " is not a rate; kept ", drag_);
    return;
  }
  drag_ = drag;
  Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
  if (!std::isfinite(drag) || drag < 0) {
    Log("Rigidbody on '", name(), "': angular drag ", drag, " is not a rate; kept ", angularDrag_);
    return;
  }
  angularDrag_ = drag;
  Changed();
}

void Rigidbody::SetFreezeRotation(bool frozen) {
  if (frozen == freezeRotation_) return;
  freezeRotation_ = frozen;
  Changed();
}

Vector3 Rigidbody::velocity() const {
  Entry* e = Live();
  // The simulated value while a Bullet body exists, otherwise the last one stored.
  return e ? FromBt(e->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
  if (!Finite(velocity)) {
    Log("Rigidbody on '", name(), "': velocity is not a number; ignored");
    return;
  }
  // Stored before the lookup, so the value is kept even when there is no live body or it is not
  // dynamic.
  velocity_ = velocity;
  Entry* e = Live();
  if (!e || e->kind != Kind::Dynamic) return;
  e->body->setLinearVelocity(ToBt(velocity));
  // Bullet does not wake a sleeping body when its velocity is set, and a sleeping body is not
  // moved by the step.
  e->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  Entry* e = Live();
  return e ? FromBt(e->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
  if (!Finite(velocity)) {
    Log("Rigidbody on '", name(), "': angular velocity is not a number; ignored");
    return;
  }
  angularVelocity_ = velocity;
  Entry* e = Live();
  if (!e || e->kind != Kind::Dynamic) return;
  e->body->setAngularVelocity(ToBt(velocity));
  e->body->activate(true);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  Entry* e = Live();
  // Without a Bullet body the transform's position stands in for the centre of mass.
  return e ? FromBt(e->body->getCenterOfMassPosition()) : transform().position();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (!Finite(force)) {
    Log("Rigidbody on '", name(), "': force is not a number; ignored");
    return;
  }
  Entry* e = Live();
  // Forces are not remembered: on a missing or kinematic body the call is dropped.
  if (!e || e->kind != Kind::Dynamic) return;
  btRigidBody& b = *e->body;
  b.activate(true);
  // Forces add up until the next step and act over its dt, while impulses change the velocity at
  // once. The two modes that ignore mass multiply by it first, as Bullet divides by it: an
  // acceleration of 3 on mass 2 becomes a force of 6, and 6 / 2 is 3 again.
  switch (mode) {
    case ForceMode::Force:
      b.applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      b.applyCentralForce(ToBt(force * mass_));
      break;
    case ForceMode::Impulse:
      b.applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      b.applyCentralImpulse(ToBt(force * mass_));
      break;
  }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  if (!Finite(force) || !Finite(position)) {
    Log("Rigidbody on '", name(), "': force or point is not a number; ignored");
    return;
  }
  Entry* e = Live();
  if (!e || e->kind != Kind::Dynamic) return;
  btRigidBody& b = *e->body;
  b.activate(true);
  // Bullet expects the point relative to the centre of mass, in world axes. A force of 10 along z
  // at an arm of 1 along x also gives a torque of -10 about y.
  btVector3 arm = ToBt(position) - b.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      b.applyForce(ToBt(force), arm);
      break;
    case ForceMode::Acceleration:
      // Only the mass is cancelled here; the resulting spin still depends on the body's inertia.
      b.applyForce(ToBt(force * mass_), arm);
      break;
    case ForceMode::Impulse:
      b.applyImpulse(ToBt(force), arm);
      break;
    case ForceMode::VelocityChange:
      b.applyImpulse(ToBt(force * mass_), arm);
      break;
  }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (!Finite(torque)) {
    Log("Rigidbody on '", name(), "': torque is not a number; ignored");
    return;
  }
  Entry* e = Live();
  if (!e || e->kind != Kind::Dynamic) return;
  btRigidBody& b = *e->body;
  b.activate(true);
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      b.applyTorque(t);
      break;
    case ForceMode::Impulse:
      b.applyTorqueImpulse(t);
      break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
      // Ignoring mass: the inertia that would take this torque.
      btMatrix3x3 inverse = b.getInvInertiaTensorWorld();
      // An inverse inertia of zero, as on a body that cannot rotate, has no inverse matrix, so no
      // torque is applied.
      if (std::abs(inverse.determinant()) < 1e-12f) return;
      // Multiplying by the inertia cancels the inverse that Bullet applies later. With inertia 0.5
      // about the axis, a request of 4 becomes a torque of 2, and 2 / 0.5 gives 4.
      btVector3 scaled = inverse.inverse() * t;
      if (mode == ForceMode::Acceleration) {
        b.applyTorque(scaled);
      } else {
        b.applyTorqueImpulse(scaled);
      }
      break;
    }
  }
}

bool Rigidbody::IsSleeping() const {
  Entry* e = Live();
  // False when there is no Bullet body, so false does not prove that the body is moving.
  return e && e->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  Entry* e = Live();
  if (e) e->body->activate(true);
}

}  // namespace engine
