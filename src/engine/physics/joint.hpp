#pragma once
// Joints between this object's Rigidbody and a connected one (or the world when
// none is set), for ragdolls. The anchor and axes are in this object's local
// space; where the anchor sits on the connected body is fixed when the joint is
// first made, so later rebuilds keep the rest pose.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace physics_detail {
class Impl;
struct JointSlot;
}  // namespace physics_detail

class Joint : public Component {
 public:
  Rigidbody* connectedBody() const { return connectedBody_.Get(); }
  void SetConnectedBody(Rigidbody* body);
  Vector3 anchor() const { return anchor_; }
  void SetAnchor(Vector3 anchor);
  // Twist axis of a cone-twist joint, turning axis of a hinge.
  Vector3 axis() const { return axis_; }
  void SetAxis(Vector3 axis);
  // Bodies joined together ignore each other unless this is set.
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);
  // The joint holds its bodies now (both are in the world).
  bool isConnected() const;
  // A suspended joint stays connected, in its place among the others, but the solver
  // skips it: for bodies that something else poses, such as an animated ragdoll.
  bool suspended() const { return suspended_; }
  void SetSuspended(bool suspended);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void Changed();
  physics_detail::JointSlot* slot() const { return slot_; }

 private:
  friend class physics_detail::Impl;

  PhysicsWorld* world_ = nullptr;
  physics_detail::JointSlot* slot_ = nullptr;
  Ref<Rigidbody> connectedBody_;
  bool hasConnectedBody_ = false;
  Vector3 anchor_{};
  Vector3 axis_{1, 0, 0};
  bool enableCollision_ = false;
  bool suspended_ = false;
  // The joint frame in the connected body's transform space (or the world),
  // taken when the joint is first made.
  bool hasConnectedFrame_ = false;
  Vector3 connectedPosition_{};
  Quaternion connectedRotation_{};
};

// A ball joint with a cone limit: swings about swingAxis and the axis crossing
// both, twists about axis. Limits in degrees either side of the rest pose.
class ConeTwistJoint : public Joint {
 public:
  Vector3 swingAxis() const { return swingAxis_; }
  void SetSwingAxis(Vector3 axis);
  float swingLimit1() const { return swing1_; }
  float swingLimit2() const { return swing2_; }
  float twistLimit() const { return twist_; }
  void SetLimits(float swing1, float swing2, float twist);

 private:
  Vector3 swingAxis_{0, 1, 0};
  float swing1_ = 45;
  float swing2_ = 45;
  float twist_ = 20;
};

// A hinge about axis, optionally limited to [lowerLimit, upperLimit] degrees from
// the rest pose.
class HingeJoint : public Joint {
 public:
  bool useLimits() const { return useLimits_; }
  float lowerLimit() const { return lower_; }
  float upperLimit() const { return upper_; }
  void SetLimits(float lower, float upper);
  void ClearLimits();
  // Current angle from the rest pose in degrees (0 while not connected).
  float angle() const;

 private:
  bool useLimits_ = false;
  float lower_ = 0;
  float upper_ = 0;
};

}  // namespace engine
