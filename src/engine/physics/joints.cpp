// Bullet constraints for Joint components.
#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/joint.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/world_impl.hpp"

namespace engine::physics_detail {
namespace {

// Joints pull their anchors back together faster than Bullet's default 0.2, so
// fast-spinning ragdoll limbs stay visibly attached at one step per 0.02 s.
constexpr float kJointErp = 0.8f;

// A rotation whose x axis is `x` and whose y axis is `y` made perpendicular to it.
Quaternion FrameWithX(Vector3 x, Vector3 y) {
  x = x.normalized();
  // A normalized vector has squared length near 1, so less than half means there was no direction
  // to keep.
  if (x.sqrMagnitude() < 0.5f) x = Vector3::right();
  // Removes the part of y that runs along x, leaving the perpendicular rest.
  y = y - x * Vector3::Dot(y, x);
  if (y.sqrMagnitude() < 1e-8f) {
    // y was parallel to x, so another helper is picked: up, unless x is within about 26 degrees of
    // vertical, where forward is the better choice.
    y = std::abs(x.y) < 0.9f ? Vector3::up() : Vector3::forward();
    y = y - x * Vector3::Dot(y, x);
  }
  y = y.normalized();
  // LookRotation takes the z axis and the up axis; with z = x cross y, the remaining axis comes
  // out as x.
  return Quaternion::LookRotation(Vector3::Cross(x, y), y);
}

// A rotation whose z axis is `z`.
Quaternion FrameWithZ(Vector3 z) {
  z = z.normalized();
  if (z.sqrMagnitude() < 0.5f) z = Vector3::forward();
  // The up hint must not be parallel to z, so a nearly vertical z uses right instead.
  Vector3 up = std::abs(z.y) < 0.9f ? Vector3::up() : Vector3::right();
  return Quaternion::LookRotation(z, up);
}

}  // namespace

JointSlot* Impl::SlotOf(const Joint& joint) {
  return joint.slot_;
}

void Impl::AddJoint(Joint& joint) {
  // A joint that already has a slot is left alone, so registering twice makes no second one. Slots
  // are allocated one by one, which keeps joint.slot_ valid while the list grows.
  if (joint.slot_) return;
  joints_.push_back(std::make_unique<JointSlot>());
  joints_.back()->joint = &joint;
  joint.slot_ = joints_.back().get();
  jointsDirty_ = true;
}

void Impl::RemoveJoint(Joint& joint) {
  JointSlot* slot = joint.slot_;
  if (!slot) return;
  // Bullet must let go of the constraint before the erase below frees it with its slot.
  Disconnect(*slot);
  joint.slot_ = nullptr;
  std::erase_if(joints_, [&](const std::unique_ptr<JointSlot>& s) { return s.get() == slot; });
}

void Impl::JointChanged(Joint& joint) {
  if (!joint.slot_) return;
  // Frames and limits are handed over when a constraint is made, so a change means dropping it;
  // FlushJoints makes the new one.
  Disconnect(*joint.slot_);
  jointsDirty_ = true;
}

void Impl::Disconnect(JointSlot& slot) {
  if (!slot.constraint) return;
  // Removed from the world before it is freed, because the world holds a plain pointer to it.
  world_->removeConstraint(slot.constraint.get());
  slot.constraint.reset();
  slot.bodyA = slot.bodyB = nullptr;
}

// Must run while the body still exists, before its entry is destroyed. The joints stay registered
// and reconnect once a new body is there.
void Impl::BreakJointsOf(btRigidBody* body) {
  for (auto& slot : joints_) {
    if (slot->constraint && (slot->bodyA == body || slot->bodyB == body)) Disconnect(*slot);
  }
  jointsDirty_ = true;
}

// Connects every joint whose bodies are in the world, reconnects those whose
// bodies were rebuilt.
void Impl::FlushJoints() {
  jointsDirty_ = false;
  for (auto& slot : joints_) {
    Joint& joint = *slot->joint;
    Record* own = nullptr;
    if (auto it = byObject_.find(&joint.gameObject()); it != byObject_.end()) own = it->second;
    // Null when the object has no record or its record has no body; the joint then waits.
    btRigidBody* a = own && own->bodyEntry ? own->bodyEntry->body : nullptr;
    btRigidBody* b = nullptr;
    bool ready = a != nullptr;
    // Without a connected body, b stays null, which stands for the world. With one, its body must
    // exist and differ from our own.
    if (joint.hasConnectedBody_) {
      Rigidbody* other = joint.connectedBody_.Get();
      Entry* e = other ? EntryOf(*other) : nullptr;
      b = e ? e->body : nullptr;
      ready = ready && b && b != a;
    }
    // A rebuilt object has a new body, so comparing pointers finds stale constraints; those whose
    // bodies are unchanged are kept.
    if (slot->constraint && (!ready || slot->bodyA != a || slot->bodyB != b)) Disconnect(*slot);
    if (!slot->constraint && ready) {
      slot->bodyA = a;
      slot->bodyB = b;
      Connect(*slot);
    }
  }
}

// Makes the constraint for a slot whose bodies FlushJoints has just set. It needs the joint frame
// relative to each body's centre of mass, since that is where Bullet has a body's origin.
void Impl::Connect(JointSlot& slot) {
  Joint& joint = *slot.joint;
  Entry& ea = *static_cast<Entry*>(slot.bodyA->getUserPointer());
  Pose pa = WorldPose(joint.transform());
  Quaternion frame;
  auto* cone = dynamic_cast<ConeTwistJoint*>(&joint);
  auto* hinge = dynamic_cast<HingeJoint*>(&joint);
  // Bullet twists a cone-twist joint about its frame's x axis and turns a hinge about z, so the
  // joint's axis goes to a different place for each.
  frame = cone ? FrameWithX(joint.axis_, cone->swingAxis()) : FrameWithZ(joint.axis_);
  // The joint frame in the transform's unscaled space, then in the body's.
  btTransform inTransformA = ToBt(Vector3::Scale(pa.scale, joint.anchor_), frame);
  btTransform offsetA(btQuaternion::getIdentity(), ToBt(Vector3::Scale(pa.scale, ea.offset)));
  // From the transform's origin to the centre of mass. At scale 2, an anchor at y = 1 and an
  // offset of y = 0.5 become 2 and 1, so the anchor sits 1 above the body's origin.
  btTransform frameA = offsetA.inverse() * inTransformA;

  Entry* eb = slot.bodyB ? static_cast<Entry*>(slot.bodyB->getUserPointer()) : nullptr;
  // Taken once from the current pose. Later rebuilds reuse it, so bodies that have swung away keep
  // their original rest pose and limits instead of getting new ones.
  if (!joint.hasConnectedFrame_) {
    btTransform world = ToBt(pa.position, pa.rotation) * inTransformA;
    btTransform connected = world;
    if (eb) {
      Pose pb = WorldPose(*eb->transform);
      connected = ToBt(pb.position, pb.rotation).inverse() * world;
    }
    joint.connectedPosition_ = FromBt(connected.getOrigin());
    joint.connectedRotation_ = FromBt(connected.getRotation());
    joint.hasConnectedFrame_ = true;
  }
  btTransform frameB = ToBt(joint.connectedPosition_, joint.connectedRotation_);
  if (eb) {
    btTransform offsetB(btQuaternion::getIdentity(),
                        ToBt(Vector3::Scale(eb->lastScale, eb->offset)));
    // The stored frame is relative to the connected object's transform, so it too is shifted to
    // that body's centre of mass.
    frameB = offsetB.inverse() * frameB;
  }
  // Bullet's shared immovable body stands in for the world.
  btRigidBody& other = slot.bodyB ? *slot.bodyB : btTypedConstraint::getFixedBody();

  if (cone) {
    auto c = std::make_unique<btConeTwistConstraint>(*slot.bodyA, other, frameA, frameB);
    // Bullet swings by span 1 about the frame's z and span 2 about its y.
    c->setLimit(cone->swingLimit2() * kDeg2Rad, cone->swingLimit1() * kDeg2Rad,
                cone->twistLimit() * kDeg2Rad);
    for (int axis = 0; axis < 3; ++axis)
      c->setParam(BT_CONSTRAINT_ERP, kJointErp, axis);
    slot.constraint = std::move(c);
  } else if (hinge) {
    auto c = std::make_unique<btHingeConstraint>(*slot.bodyA, other, frameA, frameB, false);
    if (hinge->useLimits())
      c->setLimit(hinge->lowerLimit() * kDeg2Rad, hinge->upperLimit() * kDeg2Rad);
    slot.constraint = std::move(c);
  } else {
    Log("Joint on '", joint.name(), "': unknown kind of joint; not connected");
    // The slot keeps no constraint, so isConnected() reports false.
    return;
  }
  // Carries over a suspension set before this constraint existed.
  slot.constraint->setEnabled(!joint.suspended_);
  // The second argument turns collisions between the two bodies off, hence the negation.
  world_->addConstraint(slot.constraint.get(), !joint.enableCollision_);
}

}  // namespace engine::physics_detail
