/*
 * Checks and stores collider settings and passes registration on to the physics world. Awake looks
 * the world up first, since enabling, disabling and destroying all go through that pointer and do
 * nothing when it is null. An accepted setter writes its field and then calls Changed, which marks
 * the owning record dirty; a rebuild later reads the new values through shape(), center() and
 * isTrigger(). A refused value leaves the field and the record untouched.
 */
#include "engine/physics/collider.hpp"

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

// A size must be a finite number; negative ones count by their magnitude.
bool CheckSize(const Component& c, const char* what, float value) {
  if (std::isfinite(value)) return true;
  Log(what, " on '", c.name(), "': ", value, " is not a size; kept the old one");
  return false;
}

}  // namespace

void Collider::Awake() {
  world_ = PhysicsWorld::Of(engine());
  if (!world_)
    Log("Collider on '", name(), "': no physics world in this run; it collides with nothing");
}

void Collider::OnEnable() {
  if (world_) world_->impl().AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_) world_->impl().RemoveCollider(*this);
}

void Collider::OnDestroy() {
  if (world_) world_->impl().ColliderDestroyed(*this);
}

void Collider::Changed() {
  // Without a record nothing has been built from the old values, so there is nothing to mark.
  if (world_ && record_) world_->impl().MarkShapeDirty(*record_);
}

void Collider::SetIsTrigger(bool trigger) {
  // Setting the same value again returns early, which spares the whole object a rebuild.
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  Changed();
}

void Collider::SetCenter(Vector3 center) {
  if (!Finite(center)) {
    Log("Collider on '", name(), "': centre is not a point; kept the old one");
    return;
  }
  center_ = center;
  Changed();
}

Rigidbody* Collider::attachedRigidbody() const {
  return GetComponent<Rigidbody>();
}

void BoxCollider::SetSize(Vector3 size) {
  // One non-finite component makes the sum non-finite, so a single check covers all three: (1,
  // NaN, 2) sums to NaN and is refused.
  if (!CheckSize(*this, "BoxCollider", size.x + size.y + size.z)) return;
  size_ = size;
  Changed();
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.type = ColliderShape::Type::Box;
  s.size = size_;
  return s;
}

void SphereCollider::SetRadius(float radius) {
  if (!CheckSize(*this, "SphereCollider", radius)) return;
  radius_ = radius;
  Changed();
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.type = ColliderShape::Type::Sphere;
  s.radius = radius_;
  return s;
}

void CapsuleCollider::SetRadius(float radius) {
  if (!CheckSize(*this, "CapsuleCollider", radius)) return;
  radius_ = radius;
  Changed();
}

void CapsuleCollider::SetHeight(float height) {
  if (!CheckSize(*this, "CapsuleCollider", height)) return;
  height_ = height;
  Changed();
}

void CapsuleCollider::SetDirection(int axis) {
  // A bad axis is refused here, so direction_ keeps its last valid value.
  if (axis < 0 || axis > 2) {
    Log("CapsuleCollider on '", name(), "': axis ", axis, " is not 0, 1 or 2; kept ", direction_);
    return;
  }
  direction_ = axis;
  Changed();
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.type = ColliderShape::Type::Capsule;
  s.radius = radius_;
  s.height = height_;
  s.direction = direction_;
  return s;
}

}  // namespace engine
