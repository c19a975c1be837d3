/*
 * Converts between the transform hierarchy and the poses that Bullet works with. World poses are
 * composed from the root down, either directly or through a small cache, and written back by
 * undoing the parent's pose. Entry adds the offset between a transform and its collision object,
 * in both directions. The comparison helpers decide whether two poses count as equal, and the last
 * two functions give each kind its collision group and mask.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/physics/world_impl.hpp"

namespace engine::physics_detail {

// Collects the chain from leaf to root, then composes it from the root down. With a parent at x =
// 1 and scale 2, a child at local x = 3 ends up at 1 + 2 * 3 = 7. Scale is multiplied per axis, so
// shear from rotated, unevenly scaled parents is not represented.
Pose WorldPose(const Transform& transform) {
  constexpr int kMaxDepth = 64;
  const Transform* chain[kMaxDepth];
  int n = 0;
  for (const Transform* t = &transform; t; t = t->parent()) {
    // Chains longer than the fixed array use the transform's own accessors instead.
    if (n == kMaxDepth) return {transform.position(), transform.rotation(), transform.lossyScale()};
    chain[n++] = t;
  }
  Pose pose;
  for (int i = n - 1; i >= 0; --i) {
    const Transform& t = *chain[i];
    pose.position += pose.rotation * Vector3::Scale(pose.scale, t.localPosition());
    pose.rotation = pose.rotation * t.localRotation();
    pose.scale = Vector3::Scale(pose.scale, t.localScale());
  }
  // Repeated products let the quaternion drift from unit length.
  pose.rotation = pose.rotation.normalized();
  return pose;
}

void SetWorldPose(Transform& transform, Vector3 position, Quaternion rotation) {
  Transform* parent = transform.parent();
  if (!parent) {
    transform.SetLocalPosition(position);
    transform.SetLocalRotation(rotation);
    return;
  }
  SetWorldPose(transform, WorldPose(*parent), position, rotation);
}

// For callers that already have the parent's world pose; p must be the pose of the parent, not of
// the transform itself. It is ignored for a root.
void SetWorldPose(Transform& transform, const Pose& p, Vector3 position, Quaternion rotation) {
  if (!transform.parent()) {
    transform.SetLocalPosition(position);
    transform.SetLocalRotation(rotation);
    return;
  }
  Quaternion inverse = p.rotation.Inverse();
  Vector3 local = inverse * (position - p.position);
  // An axis scaled to almost zero cannot be undone, so it is divided by 1 to keep the local
  // position finite. Otherwise world x = 7 under a parent at 1 with scale 2 gives (7 - 1) / 2 = 3.
  auto safe = [](float v) { return std::abs(v) < 1e-6f ? 1.0f : v; };
  transform.SetLocalPosition(
      {local.x / safe(p.scale.x), local.y / safe(p.scale.y), local.z / safe(p.scale.z)});
  transform.SetLocalRotation(inverse * rotation);
}

Pose Compose(const Pose& parent, const Transform& child) {
  Pose pose;
  pose.position =
      parent.position + parent.rotation * Vector3::Scale(parent.scale, child.localPosition());
  pose.rotation = parent.rotation * child.localRotation();
  pose.scale = Vector3::Scale(parent.scale, child.localScale());
  return pose;
}

// Only the first count_ slots have been filled, so the scan stops there.
int PoseCache::Find(const Transform* t) const {
  for (int i = 0; i < count_; ++i) {
    if (keys_[i] == t) return i;
  }
  return -1;
}

// Recurses up to the nearest cached ancestor and stores each pose on the way back. A stored pose
// is returned as it is, even if the transform has moved since, so code that moves one must Put the
// new pose; cached children are not updated by that.
Pose PoseCache::Get(const Transform& transform) {
  if (int i = Find(&transform); i >= 0) return poses_[i];
  const Transform* parent = transform.parent();
  Pose pose =
      parent ? Compose(Get(*parent), transform)
             : Pose{transform.localPosition(), transform.localRotation(), transform.localScale()};
  Put(transform, pose);
  return pose;
}

void PoseCache::Put(const Transform& transform, const Pose& pose) {
  int i = Find(&transform);
  if (i < 0) {
    // A new key takes the next slot in turn, which overwrites the oldest entry once the cache is
    // full.
    i = next_;
    next_ = (next_ + 1) % kSize;
    count_ = std::min(count_ + 1, kSize);
    keys_[i] = &transform;
  }
  poses_[i] = pose;
}

// Positions may differ by about 3e-5 units, the root of 1e-9. Since q and -q are the same
// rotation, the second one is flipped when the dot product is negative.
bool SamePose(Vector3 p0, Quaternion q0, Vector3 p1, Quaternion q1) {
  if ((p0 - p1).sqrMagnitude() > 1e-9f) return false;
  float sign = Quaternion::Dot(q0, q1) < 0 ? -1.0f : 1.0f;
  constexpr float kEps = 2e-5f;
  return std::abs(q0.x - sign * q1.x) <= kEps && std::abs(q0.y - sign * q1.y) <= kEps &&
         std::abs(q0.z - sign * q1.z) <= kEps && std::abs(q0.w - sign * q1.w) <= kEps;
}

bool SameScale(Vector3 a, Vector3 b) {
  return (a - b).sqrMagnitude() <= 1e-10f;
}

int Depth(const Transform& transform) {
  int depth = 0;
  for (const Transform* t = transform.parent(); t; t = t->parent())
    ++depth;
  return depth;
}

// An index of -1 or one out of range falls back to the first collider. The list must be in the
// order of the compound's children for the index to match.
Collider* Entry::ColliderAt(int childIndex) const {
  if (colliders.size() == 1 || childIndex < 0 || childIndex >= static_cast<int>(colliders.size()))
    return colliders.empty() ? nullptr : colliders.front();
  return colliders[static_cast<size_t>(childIndex)];
}

// An upright object ignores the transform's rotation and scale and adds the offset in world axes.
// Otherwise the offset is scaled and turned with the transform.
btTransform Entry::ObjectPose(const Pose& pose) const {
  if (upright) return btTransform(btQuaternion::getIdentity(), ToBt(pose.position + offset));
  Vector3 origin = pose.position + pose.rotation * Vector3::Scale(pose.scale, offset);
  return ToBt(origin, pose.rotation);
}

// Inverse of ObjectPose. It uses lastScale, so that must be the scale the object was placed with:
// offset y = 1 at scale 2 puts a transform at 5 on an object at 7, and 7 - 2 gives 5 again.
void Entry::TransformPose(const btTransform& object, Vector3& position,
                          Quaternion& rotation) const {
  rotation = FromBt(object.getRotation()).normalized();
  Vector3 origin = FromBt(object.getOrigin());
  position = upright ? origin - offset : origin - rotation * Vector3::Scale(lastScale, offset);
}

int GroupOf(Kind kind) {
  switch (kind) {
    case Kind::Static:
      return group::kStatic;
    case Kind::Kinematic:
      return group::kKinematic;
    case Kind::Dynamic:
      return group::kDynamic;
    case Kind::Character:
      return group::kCharacter;
    case Kind::Trigger:
      return group::kTrigger;
  }
  return group::kStatic;
}

// Bullet wants both sides to accept a pair. Static, kinematic and character objects accept only
// dynamic bodies and triggers, so by these masks they never pair with one another.
int MaskOf(Kind kind) {
  switch (kind) {
    case Kind::Dynamic:
    case Kind::Trigger:
      return group::kAll;
    case Kind::Static:
    case Kind::Kinematic:
    case Kind::Character:
      return group::kDynamic | group::kTrigger;
  }
  return 0;
}

}  // namespace engine::physics_detail
