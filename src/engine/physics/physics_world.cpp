/*
 * Answers ray and sphere queries and collects debug lines on top of a Bullet world owned by the
 * Impl, to which the stepping and gravity calls are simply forwarded. Queries, counts and debug
 * drawing first call Flush(), so that changes queued by components are in the world before it is
 * read. A query then checks its input, caps the length, lets Bullet find the closest hit and maps
 * the object and child index it reports back to a Collider through the Entry kept in the object's
 * user pointer.
 */
#include "engine/physics/physics_world.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/world_impl.hpp"

namespace engine {

using physics_detail::Entry;
using physics_detail::FromBt;
using physics_detail::ToBt;
namespace group = physics_detail::group;

Rigidbody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

// Impl receives a reference to this object while it is still being constructed, and debugDraw_ is
// not initialised yet at that point.
PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<physics_detail::Impl>(*this)) {}

// Defined here because the header only forward-declares Impl, and unique_ptr needs the complete
// type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Of(const Engine& engine) {
  return engine.GetSystem<PhysicsWorld>();
}

Vector3 PhysicsWorld::gravity() const {
  return impl_->gravity();
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
  impl_->SetGravity(gravity);
}

void PhysicsWorld::FixedStep(float dt) {
  impl_->Step(dt);
}

void PhysicsWorld::OnSceneUnloaded() {
  impl_->Recreate();
}

int PhysicsWorld::objectCount() const {
  impl_->Flush();
  return impl_->objectCount();
}

int PhysicsWorld::constraintCount() const {
  impl_->Flush();
  return impl_->constraintCount();
}

// ---- queries -------------------------------------------------------------------

namespace {

bool Finite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Upper limit for the length of a query. It turns an infinite maxDistance into a finite end point,
// which Bullet needs, as it takes two points and not a direction.
constexpr float kFarthest = 1e5f;

// Bullet tests this mask against the group of each object, so leaving out kTrigger makes a ray
// pass through trigger volumes instead of stopping at them.
int QueryMask(bool hitTriggers) {
  return group::kStatic | group::kKinematic | group::kDynamic | group::kCharacter |
         (hitTriggers ? group::kTrigger : 0);
}

// The compound child hit, so the hit names the collider and not the body.
class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
 public:
  using ClosestRayResultCallback::ClosestRayResultCallback;
  // Bullet reports a hit only when it is nearer than the best so far, so the child index left at
  // the end belongs to the closest hit. It must be saved here because the base class keeps the
  // object but not the shape info.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
  int child = -1;
};

// The same child bookkeeping as RayCallback, for a swept convex shape.
class CastCallback : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  using ClosestConvexResultCallback::ClosestConvexResultCallback;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
  int child = -1;
};

// Null when the object is null or carries no Entry, so a query can return true with a null
// collider.
Collider* ColliderOf(const btCollisionObject* object, int child) {
  auto* entry = object ? static_cast<const Entry*>(object->getUserPointer()) : nullptr;
  return entry ? entry->ColliderAt(child) : nullptr;
}

// A zero or negative maxDistance is a quiet miss, while unusable input is logged. The direction
// need not be unit length, but below about 1e-6 (1e-12 squared) it cannot be normalised reliably.
// Infinity passes as a distance, NaN does not.
bool CheckRay(const char* what, Vector3 origin, Vector3 direction, float maxDistance) {
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) ||
      direction.sqrMagnitude() < 1e-12f) {
    Log(what, ": origin or direction is not usable; nothing hit");
    return false;
  }
  return maxDistance > 0;
}

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit,
                           bool hitTriggers) {
  if (!CheckRay("Raycast", origin, direction, maxDistance)) return false;
  impl_->Flush();
  float length = std::min(maxDistance, kFarthest);
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + direction.normalized() * length);
  RayCallback cb(from, to);
  // Bullet also tests this group against the mask of each object. With kAll the object's own mask
  // does not hide it, and QueryMask alone decides.
  cb.m_collisionFilterGroup = group::kAll;
  cb.m_collisionFilterMask = QueryMask(hitTriggers);
  impl_->world().rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  if (hit) {
    hit->point = FromBt(cb.m_hitPointWorld);
    hit->normal = FromBt(cb.m_hitNormalWorld.normalized());
    // The fraction runs from 0 to 1 over the capped segment, so it is multiplied by length and not
    // by maxDistance: with an infinite maxDistance, 0.0002 gives 20.
    hit->distance = cb.m_closestHitFraction * length;
    hit->collider = ColliderOf(cb.m_collisionObject, cb.child);
  }
  return true;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                              RaycastHit* hit, bool hitTriggers) {
  if (!CheckRay("SphereCast", origin, direction, maxDistance)) return false;
  // Written as a negated comparison so that a NaN radius is refused too.
  if (!(radius > 0) || !std::isfinite(radius)) {
    Log("SphereCast: radius ", radius, " is not positive; nothing hit");
    return false;
  }
  impl_->Flush();
  float length = std::min(maxDistance, kFarthest);
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + direction.normalized() * length);
  btSphereShape sphere(radius);
  CastCallback cb(from, to);
  cb.m_collisionFilterGroup = group::kAll;
  cb.m_collisionFilterMask = QueryMask(hitTriggers);
  impl_->world().convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                 btTransform(btQuaternion::getIdentity(), to), cb);
  if (!cb.hasHit()) return false;
  if (hit) {
    hit->point = FromBt(cb.m_hitPointWorld);
    hit->normal = FromBt(cb.m_hitNormalWorld.normalized());
    // How far the sphere's centre travelled before contact, not the distance from origin to
    // hit->point. A sphere of radius 0.5 moving straight at a wall 3 away reports 2.5.
    hit->distance = cb.m_closestHitFraction * length;
    hit->collider = ColliderOf(cb.m_hitCollisionObject, cb.child);
  }
  return true;
}

// ---- debug lines ---------------------------------------------------------------

namespace {

// Turns Bullet's drawing callbacks into DebugLine records appended to the caller's vector, which
// must outlive the collector. The empty overrides exist because the base class declares them pure
// virtual.
class LineCollector : public btIDebugDraw {
 public:
  explicit LineCollector(std::vector<DebugLine>& out) : out_(out) {}
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
    out_.push_back({FromBt(from), FromBt(to), Color(color.x(), color.y(), color.z())});
  }
  void drawContactPoint(const btVector3&, const btVector3&, btScalar, int,
                        const btVector3&) override {}
  void reportErrorWarning(const char* warning) override { Log("physics: ", warning); }
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int mode) override { mode_ = mode; }
  int getDebugMode() const override { return mode_; }

 private:
  std::vector<DebugLine>& out_;
  // Bullet reads these bits before it draws a constraint or its limits; without them
  // debugDrawConstraint would add nothing.
  int mode_ = DBG_DrawWireframe | DBG_DrawConstraints | DBG_DrawConstraintLimits;
};

btVector3 KindColor(const Entry& e) {
  using physics_detail::Kind;
  switch (e.kind) {
    case Kind::Static:
      return {0.6f, 0.6f, 0.6f};
    case Kind::Kinematic:
      return {0.3f, 0.5f, 1.0f};
    case Kind::Dynamic:
      // A body that has gone to sleep gets half the brightness.
      return e.body->isActive() ? btVector3(0.2f, 0.9f, 0.3f) : btVector3(0.1f, 0.45f, 0.15f);
    case Kind::Character:
      return {0.2f, 0.9f, 0.9f};
    case Kind::Trigger:
      return {1.0f, 0.85f, 0.2f};
  }
  return {1, 1, 1};
}

}  // namespace

std::vector<DebugLine> PhysicsWorld::DebugLines() {
  impl_->Flush();
  std::vector<DebugLine> lines;
  LineCollector collector(lines);
  btDiscreteDynamicsWorld& world = impl_->world();
  // The collector lives on this stack frame, so the pointer has to be cleared again before
  // returning, or the world would keep a dangling drawer.
  world.setDebugDrawer(&collector);
  for (const auto& record : impl_->records()) {
    for (const auto& entry : record->entries) {
      world.debugDrawObject(entry->object->getWorldTransform(), entry->shape, KindColor(*entry));
    }
  }
  for (const auto& slot : impl_->joints()) {
    // A joint slot can be without a constraint, and such a slot is skipped.
    if (slot->constraint) world.debugDrawConstraint(slot->constraint.get());
  }
  world.setDebugDrawer(nullptr);
  return lines;
}

}  // namespace engine
