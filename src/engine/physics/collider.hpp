#pragma once
// Colliders: box, sphere and capsule, solid or trigger. Solid colliders on an
// object with a Rigidbody form that body's shape; a solid collider without one is
// static and follows its transform when the object moves. A trigger is its own
// volume that follows its transform; it reports enter and leave to the components
// of both objects (disabled components too, as long as their object is active).
// Sizes are local: the object's scale multiplies them.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace physics_detail {
class Impl;
class OverlapDispatcher;
struct Record;
}  // namespace physics_detail

// The geometry of a collider, in its object's local units.
struct ColliderShape {
  enum class Type { Box, Sphere, Capsule };
  Type type = Type::Box;
  Vector3 size{1, 1, 1};  // box
  float radius = 0.5f;    // sphere, capsule
  float height = 2;       // capsule, end to end
  int direction = 1;      // capsule axis: 0 x, 1 y, 2 z
};

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center);

  // The Rigidbody on this object whose shape this collider is part of, or null.
  Rigidbody* attachedRigidbody() const;
  virtual ColliderShape shape() const = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Geometry changed: the world rebuilds this object's physics before its next use.
  void Changed();
  PhysicsWorld* world() const { return world_; }

 private:
  friend class physics_detail::Impl;
  friend class physics_detail::OverlapDispatcher;

  PhysicsWorld* world_ = nullptr;
  physics_detail::Record* record_ = nullptr;
  uint32_t id_ = 0;  // orders trigger pairs; given at first registration
  Vector3 center_{};
  bool isTrigger_ = false;
};

class BoxCollider : public Collider {
 public:
  Vector3 size() const { return size_; }
  void SetSize(Vector3 size);
  ColliderShape shape() const override;

 private:
  Vector3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  ColliderShape shape() const override;

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  // End to end, hemispheres included; never less than two radii.
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);
  ColliderShape shape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace engine
