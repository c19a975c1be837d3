/*
 * Checks and stores joint settings and leaves the Bullet constraints to the physics world. Awake
 * finds the world, enabling registers the joint and gives it a slot, and disabling takes the slot
 * away. Most setters end in Changed, which drops the current constraint so that the next flush
 * builds one from the new values. Queries flush first, so they see changes made just before.
 */
#include "engine/physics/joint.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/world_impl.hpp"

namespace engine {
namespace {

bool Finite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool FiniteAngles(std::initializer_list<float> values) {
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

}  // namespace

void Joint::Awake() {
  world_ = PhysicsWorld::Of(engine());
  if (!world_) Log("Joint on '", name(), "': no physics world in this run; it holds nothing");
}

void Joint::OnEnable() {
  // Only a warning: the joint is registered anyway and connects at a later flush once the object
  // has a body.
  if (!GetComponent<Rigidbody>()) {
    Log("Joint on '", name(), "': the object has no Rigidbody; the joint holds nothing");
  }
  if (world_) world_->impl().AddJoint(*this);
}

void Joint::OnDisable() {
  if (world_) world_->impl().RemoveJoint(*this);
}

void Joint::Changed() {
  if (world_) world_->impl().JointChanged(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = body ? body->ref<Rigidbody>() : Ref<Rigidbody>();
  // Kept apart from the reference so that a connected body that is gone leaves the joint
  // unconnected instead of pinning it to the world.
  hasConnectedBody_ = body != nullptr;
  // Forgets the stored rest pose; the next connection takes it from where the objects are then.
  hasConnectedFrame_ = false;
  Changed();
}

void Joint::SetAnchor(Vector3 anchor) {
  if (!Finite(anchor)) {
    Log("Joint on '", name(), "': anchor is not a point; kept the old one");
    return;
  }
  anchor_ = anchor;
  hasConnectedFrame_ = false;
  Changed();
}

void Joint::SetAxis(Vector3 axis) {
  // Refuses axes shorter than about 1e-6, which have no usable direction to normalize.
  if (!Finite(axis) || axis.sqrMagnitude() < 1e-12f) {
    Log("Joint on '", name(), "': axis is not a direction; kept the old one");
    return;
  }
  axis_ = axis.normalized();
  hasConnectedFrame_ = false;
  Changed();
}

void Joint::SetEnableCollision(bool on) {
  if (on == enableCollision_) return;
  enableCollision_ = on;
  Changed();
}

void Joint::SetSuspended(bool suspended) {
  suspended_ = suspended;
  // Switches the live constraint without rebuilding it. Connect applies the stored flag to
  // constraints made later.
  if (slot_ && slot_->constraint) slot_->constraint->setEnabled(!suspended);
}

bool Joint::isConnected() const {
  if (!world_) return false;
  // Pending changes may still make or break the constraint, so they are applied before looking.
  world_->impl().Flush();
  return slot_ && slot_->constraint;
}

void ConeTwistJoint::SetSwingAxis(Vector3 axis) {
  if (!Finite(axis) || axis.sqrMagnitude() < 1e-12f) {
    Log("ConeTwistJoint on '", name(), "': swing axis is not a direction; kept the old one");
    return;
  }
  swingAxis_ = axis.normalized();
  Changed();
}

void ConeTwistJoint::SetLimits(float swing1, float swing2, float twist) {
  if (!FiniteAngles({swing1, swing2, twist})) {
    Log("ConeTwistJoint on '", name(), "': limits are not angles; kept the old ones");
    return;
  }
  // Limits reach equally far to either side, so the sign is dropped: -30 means 30.
  swing1_ = std::abs(swing1);
  swing2_ = std::abs(swing2);
  twist_ = std::abs(twist);
  Changed();
}

void HingeJoint::SetLimits(float lower, float upper) {
  // Equal bounds are allowed and lock the hinge at that angle.
  if (!FiniteAngles({lower, upper}) || lower > upper) {
    Log("HingeJoint on '", name(), "': limits [", lower, ", ", upper,
        "] are not a range; kept the old ones");
    return;
  }
  useLimits_ = true;
  lower_ = lower;
  upper_ = upper;
  Changed();
}

void HingeJoint::ClearLimits() {
  // The old bounds stay readable but are no longer applied.
  useLimits_ = false;
  Changed();
}

float HingeJoint::angle() const {
  if (!isConnected()) return 0;
  // The cast holds because Connect makes a btHingeConstraint for every HingeJoint.
  auto* hinge = static_cast<btHingeConstraint*>(slot()->constraint.get());
  return hinge->getHingeAngle() * kRad2Deg;
}

}  // namespace engine
