// Building Bullet objects from an object's colliders and body.
#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/ragdoll.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/world_impl.hpp"

namespace engine::physics_detail {
namespace {

// Floor for half extents and radii, so a zero size or zero scale still gives Bullet a shape with
// some thickness.
constexpr float kMinExtent = 1e-3f;

Vector3 Abs(Vector3 v) {
  return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

float Component(Vector3 v, int axis) {
  return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// Bakes the object's scale into the shape's dimensions. Scale counts by magnitude, so mirrored
// objects get the same shape. Round shapes can't be stretched unevenly: a sphere takes the largest
// scale of the three axes, a capsule the larger of the two across its axis.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s, Vector3 scale) {
  Vector3 a = Abs(scale);
  switch (s.type) {
    case ColliderShape::Type::Box: {
      Vector3 half = Vector3::Scale(Abs(s.size), a) * 0.5f;
      half = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent),
              std::max(half.z, kMinExtent)};
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin shrinks with thin boxes so it can't swallow them: a smallest half extent of
      // 0.05 gives 0.01, while 0.5 would give 0.1 and is capped at 0.04.
      box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
      return box;
    }
    case ColliderShape::Type::Sphere:
      return std::make_unique<btSphereShape>(
          std::max(std::abs(s.radius) * std::max({a.x, a.y, a.z}), kMinExtent));
    case ColliderShape::Type::Capsule: {
      int axis = std::clamp(s.direction, 0, 2);
      float along = Component(a, axis);
      float across = std::max(Component(a, (axis + 1) % 3), Component(a, (axis + 2) % 3));
      float radius = std::max(std::abs(s.radius) * across, kMinExtent);
      // Bullet wants the length between the cap centres, not end to end. Height 2 and radius 0.5
      // at scale 1 give 1. At scale (3, 1, 1) an upright capsule has radius 1.5, and 2 - 3 is
      // raised to 0, leaving a sphere.
      float cylinder = std::max(std::abs(s.height) * along - 2 * radius, 0.0f);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
  }
  // Reached only when type holds none of the enumerators.
  return std::make_unique<btSphereShape>(kMinExtent);
}

// Weights for the centre of mass in BuildBody, under the same scale rules as MakeShape but without
// its minimum extent, so a flat box yields 0.
float Volume(const ColliderShape& s, Vector3 scale) {
  Vector3 a = Abs(scale);
  switch (s.type) {
    case ColliderShape::Type::Box: {
      Vector3 size = Vector3::Scale(Abs(s.size), a);
      return size.x * size.y * size.z;
    }
    case ColliderShape::Type::Sphere: {
      float r = std::abs(s.radius) * std::max({a.x, a.y, a.z});
      return 4.18879f * r * r * r;
    }
    case ColliderShape::Type::Capsule: {
      int axis = std::clamp(s.direction, 0, 2);
      float r =
          std::abs(s.radius) * std::max(Component(a, (axis + 1) % 3), Component(a, (axis + 2) % 3));
      float h = std::max(std::abs(s.height) * Component(a, axis) - 2 * r, 0.0f);
      // Cylinder plus two half spheres. Radius 0.5 and height 2 leave a cylinder of length 1:
      // about 0.785 + 0.524 = 1.309.
      return 3.14159f * r * r * h + 4.18879f * r * r * r;
    }
  }
  return 0;
}

}  // namespace

// Throws away all the Bullet objects of one record and builds them again from its current
// components. Solid colliders merge into one body if there is a Rigidbody; otherwise each gets its
// own static object.
void Impl::Rebuild(Record& record) {
  Rigidbody* rb = record.body;
  if (rb && record.bodyEntry && record.bodyEntry->kind == Kind::Dynamic) {
    // The old body holds the current velocities and is about to be freed, so they are saved in the
    // Rigidbody, from where BuildBody restores them.
    rb->velocity_ = FromBt(record.bodyEntry->body->getLinearVelocity());
    rb->angularVelocity_ = FromBt(record.bodyEntry->body->getAngularVelocity());
  }
  DestroyEntries(record);
  Pose pose = WorldPose(record.object->transform());
  std::vector<Collider*> solids;
  for (Collider* c : record.colliders) {
    // Tested before the trigger flag and the Rigidbody, so a character controller keeps its own
    // entry and never becomes part of a body's shape.
    if (dynamic_cast<CharacterController*>(c)) {
      BuildSingle(record, *c, Kind::Character, pose);
    } else if (c->isTrigger()) {
      BuildSingle(record, *c, Kind::Trigger, pose);
    } else if (rb) {
      solids.push_back(c);
    } else {
      BuildSingle(record, *c, Kind::Static, pose);
    }
  }
  // Runs even with no solids, so a Rigidbody without colliders still has a body that moves and can
  // hold joints.
  if (rb) BuildBody(record, solids, pose);
  // BuildBody applies the body settings too, so both kinds of pending change are now done.
  record.shapeDirty = false;
  record.flagsDirty = false;
  listsDirty_ = true;
  jointsDirty_ = true;
}

// Finds the nearest RagdollRoot, starting at the entry's own object and going up. An entry counts
// as a bone only if it has a body and sits below that root, not on it. It reads entry.body, so
// BuildBody must set that first.
void Impl::FindCharacter(Entry& entry) {
  for (Transform* t = entry.transform; t; t = t->parent()) {
    if (!t->gameObject().GetComponent<RagdollRoot>()) continue;
    entry.character = &t->gameObject();
    entry.bone = entry.body && t != entry.transform;
    return;
  }
}

void Impl::DestroyEntries(Record& record) {
  for (auto& entry : record.entries) {
    // Constraints point at the body, so they go first; then the object leaves the world, and only
    // after that does clear() free it and its shapes.
    if (entry->body) BreakJointsOf(entry->body);
    RemoveFromWorld(*entry);
  }
  record.entries.clear();
  record.bodyEntry = nullptr;
  listsDirty_ = true;
}

// Builds an entry for one collider with a plain collision object instead of a rigid body.
Entry& Impl::BuildSingle(Record& record, Collider& collider, Kind kind, const Pose& pose) {
  auto entry = std::make_unique<Entry>();
  entry->kind = kind;
  entry->record = &record;
  entry->transform = &record.object->transform();
  entry->colliders = {&collider};
  entry->upright = kind == Kind::Character;
  entry->offset = collider.center();
  // A character's shape ignores the object's scale and is built at scale one.
  entry->shapes.push_back(
      MakeShape(collider.shape(), entry->upright ? Vector3::one() : pose.scale));
  entry->shape = entry->shapes.back().get();
  entry->object = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *entry->object;
  object.setCollisionShape(entry->shape);
  // Leads from a Bullet object back to its entry. The entry lives on the heap, so the pointer
  // stays valid when its owner moves into record.entries.
  object.setUserPointer(entry.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  // Kinematic because it is moved from outside the solver; without contact response, overlaps are
  // found but push nothing.
  if (kind == Kind::Trigger) {
    flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
  } else if (kind == Kind::Character) {
    flags = btCollisionObject::CF_KINEMATIC_OBJECT;
  }
  object.setCollisionFlags(flags);
  // Statics sleep as Bullet's own static bodies do: a body asleep on one is not
  // tested against it again until it wakes.
  object.setActivationState(kind == Kind::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
  object.setWorldTransform(entry->ObjectPose(pose));
  entry->lastPosition = pose.position;
  entry->lastRotation = pose.rotation;
  entry->lastScale = pose.scale;
  FindCharacter(*entry);
  AddToWorld(*entry);
  record.entries.push_back(std::move(entry));
  return *record.entries.back();
}

// Builds the one body that carries all solid colliders of the object. Bullet puts a body's origin
// at its centre of mass, so entry.offset records where that lies in the object's local space.
Entry& Impl::BuildBody(Record& record, const std::vector<Collider*>& solids, const Pose& pose) {
  Rigidbody& rb = *record.body;
  auto entry = std::make_unique<Entry>();
  entry->kind = rb.isKinematic_ ? Kind::Kinematic : Kind::Dynamic;
  entry->record = &record;
  entry->transform = &record.object->transform();
  entry->colliders = solids;
  if (solids.empty()) {
    // A body needs some shape; AddToWorld gives such a body an empty mask, so it touches nothing.
    entry->shapes.push_back(std::make_unique<btEmptyShape>());
  } else if (solids.size() == 1) {
    // A lone collider needs no compound: its centre becomes the centre of mass.
    entry->offset = solids[0]->center();
    entry->shapes.push_back(MakeShape(solids[0]->shape(), pose.scale));
  } else {
    // Centre of mass at the volume-weighted centre of the colliders.
    float total = 0;
    Vector3 sum;
    for (Collider* c : solids) {
      // The floor keeps the total above zero when every collider is flat, so the division below
      // stays valid.
      float v = std::max(Volume(c->shape(), pose.scale), 1e-9f);
      sum += c->center() * v;
      total += v;
    }
    // Volume 1 at x = 0 and volume 3 at x = 4 give 12 / 4 = 3; at scale 1 the children then sit at
    // -3 and +1 from the body's origin.
    entry->offset = sum / total;
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(solids.size()));
    for (Collider* c : solids) {
      entry->shapes.push_back(MakeShape(c->shape(), pose.scale));
      Vector3 at = Vector3::Scale(pose.scale, c->center() - entry->offset);
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(at)),
                              entry->shapes.back().get());
    }
    entry->shapes.push_back(std::move(compound));
  }
  // The last shape is the one the body uses. With a compound, the earlier ones are its children,
  // kept here because Bullet's compound doesn't own them.
  entry->shape = entry->shapes.back().get();
  // Built massless; ApplyBodySettings sets the real mass and inertia.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, entry->shape);
  auto body = std::make_unique<btRigidBody>(info);
  entry->body = body.get();
  entry->object = std::move(body);
  entry->object->setUserPointer(entry.get());
  btTransform at = entry->ObjectPose(pose);
  entry->body->setWorldTransform(at);
  // Bullet keeps a separate pose for interpolation, which would otherwise still be the identity
  // from construction.
  entry->body->setInterpolationWorldTransform(at);
  entry->lastPosition = pose.position;
  entry->lastRotation = pose.rotation;
  entry->lastScale = pose.scale;
  FindCharacter(*entry);
  // This also adds the body to the world, so the shape, pose and kind must be set by now.
  ApplyBodySettings(*entry);
  if (entry->kind == Kind::Dynamic) {
    entry->body->setLinearVelocity(ToBt(rb.velocity_));
    entry->body->setAngularVelocity(ToBt(rb.angularVelocity_));
  }
  record.bodyEntry = entry.get();
  record.entries.push_back(std::move(entry));
  return *record.bodyEntry;
}

// Mass, kind, damping, gravity and filtering from the Rigidbody; a change of kind
// starts the body at rest. Re-adds the body so Bullet sees its new groups.
void Impl::ApplyBodySettings(Entry& entry) {
  Rigidbody& rb = *entry.record->body;
  btRigidBody& body = *entry.body;
  // Does nothing on the first build, when the body isn't in the world yet.
  RemoveFromWorld(entry);
  Kind was = entry.kind;
  Kind now = rb.isKinematic_ ? Kind::Kinematic : Kind::Dynamic;
  entry.kind = now;
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (now == Kind::Kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    btVector3 inertia(0, 0, 0);
    if (entry.colliders.empty()) {
      inertia = btVector3(1, 1, 1) * (0.1f * rb.mass_);
    } else {
      entry.shape->calculateLocalInertia(rb.mass_, inertia);
    }
    body.setMassProps(rb.mass_, inertia);
  }
  body.setCollisionFlags(flags);  // after setMassProps, which marks massless bodies static
  body.updateInertiaTensor();
  // Bullet keeps (1 - damping)^dt of the velocity per step, so this form gives exp(-drag * dt).
  // Drag 1 becomes a damping of about 0.632, and a 0.02 s step keeps about 98% of the speed.
  // Negative drag counts as zero.
  body.setDamping(1 - std::exp(-std::max(rb.drag_, 0.0f)),
                  1 - std::exp(-std::max(rb.angularDrag_, 0.0f)));
  body.setAngularFactor(rb.freezeRotation_ ? 0.0f : 1.0f);
  // Adding a dynamic body gives it the world's gravity unless this flag is set, so gravity
  // switched back on takes effect through AddToWorld below. Switched off, the gravity it already
  // had must be cleared by hand.
  if (rb.useGravity_) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  // A dynamic body that stays dynamic skips this and keeps its motion, so changing its mass or
  // drag doesn't stop it.
  if (was != now || now == Kind::Kinematic) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  }
  body.clearForces();
  // Forced, because a sleeping body would not react to its new settings until something woke it.
  body.forceActivationState(ACTIVE_TAG);
  body.setDeactivationTime(0);
  AddToWorld(entry);
  listsDirty_ = true;
}

void Impl::AddToWorld(Entry& entry) {
  entry.contactReach = ContactReach(
      *entry.shape, dispatcher_->getDispatcherFlags() &
                        btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD);
  int mask = MaskOf(entry.kind);
  if (entry.body) {
    Rigidbody& rb = *entry.record->body;
    // With an empty mask the body is still simulated but collides with nothing.
    if (!rb.detectCollisions_ || entry.colliders.empty()) mask = 0;
    world_->addRigidBody(entry.body, GroupOf(entry.kind), mask);
  } else {
    world_->addCollisionObject(entry.object.get(), GroupOf(entry.kind), mask);
  }
}

void Impl::RemoveFromWorld(Entry& entry) {
  // The broadphase handle exists only while the object is in the world, so a call before the first
  // add or after a removal is harmless.
  if (!entry.object || !entry.object->getBroadphaseHandle()) return;
  if (entry.body) {
    world_->removeRigidBody(entry.body);
  } else {
    world_->removeCollisionObject(entry.object.get());
  }
}

// Sorts the entries into per-kind lists of raw pointers. These go stale when entries are
// destroyed, which is why DestroyEntries sets listsDirty_.
void Impl::RefreshLists() {
  listsDirty_ = false;
  kinematic_.clear();
  dynamic_.clear();
  following_.clear();
  for (auto& record : records_) {
    for (auto& entry : record->entries) {
      switch (entry->kind) {
        case Kind::Kinematic:
          kinematic_.push_back(entry.get());
          break;
        case Kind::Dynamic:
          dynamic_.push_back(entry.get());
          break;
        // Statics, triggers and characters share one list.
        default:
          following_.push_back(entry.get());
          break;
      }
    }
  }
  for (Entry* e : dynamic_)
    e->depth = Depth(*e->transform);
  // Lowest depth first; the stable sort keeps record order among equals, so the order is
  // repeatable.
  std::stable_sort(dynamic_.begin(), dynamic_.end(),
                   [](const Entry* a, const Entry* b) { return a->depth < b->depth; });
}

}  // namespace engine::physics_detail
