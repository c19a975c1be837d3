// The character mover: collide-and-slide on Bullet convex sweeps of its capsule.
// A move goes up by the step offset (when walking on ground), across, then down
// by the step offset plus any fall; a step that lands higher on too steep a
// surface is taken back and the move is redone flat.
#include "engine/physics/character_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/world_impl.hpp"

namespace engine {
namespace {

using namespace physics_detail;

constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-6f;
// A sweep hits what it comes within 0.001 of, and a touch counts from 1e-4 deep: a
// solid whose box stays this far from the capsule's can give neither, so it is not
// queried at all.
constexpr float kClearance = 0.01f;

// What the mover treats as an obstacle: solids that are not its own object's.
bool Blocks(const btBroadphaseProxy* proxy, const btCollisionObject* self, const Transform& root) {
  if (!(proxy->m_collisionFilterGroup & group::kMoverBlockers)) return false;
  if (proxy->m_collisionFilterMask == 0) return false;  // collisions switched off
  auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (object == self) return false;
  auto* entry = static_cast<const Entry*>(object->getUserPointer());
  return !entry || !entry->transform->IsChildOf(root);
}

// Whether the object's shape comes within kClearance of the box [low, high].
bool Near(const btBroadphaseProxy* proxy, const btVector3& low, const btVector3& high) {
  auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  btVector3 min, max;
  object->getCollisionShape()->getAabb(object->getWorldTransform(), min, max);
  const btVector3 clearance(kClearance, kClearance, kClearance);
  return TestAabbAgainstAabb2(low - clearance, high + clearance, min, max);
}

// The box a shape covers on its way from one place to another.
void SweptBox(const btConvexShape& shape, const btTransform& a, const btTransform& b,
              btVector3& low, btVector3& high) {
  btVector3 low2, high2;
  shape.getAabb(a, low, high);
  shape.getAabb(b, low2, high2);
  low.setMin(low2);
  high.setMax(high2);
}

class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  // low, high: the box the capsule covers on the way.
  SweepCallback(const btVector3& from, const btVector3& to, const btVector3& low,
                const btVector3& high, const btCollisionObject* self, const Transform& root)
      : ClosestConvexResultCallback(from, to),
        self_(self),
        root_(root),
        direction_((to - from).normalized()),
        low_(low),
        high_(high) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(proxy, self_, root_) && Near(proxy, low_, high_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    btVector3 n = normalInWorld
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(direction_) > -1e-4f) return 1;  // moving along or away from it
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }

 private:
  const btCollisionObject* self_;
  const Transform& root_;
  btVector3 direction_;
  btVector3 low_, high_;
};

class PenetrationCallback : public btCollisionWorld::ContactResultCallback {
 public:
  PenetrationCallback(const btCollisionObject* self, const Transform& root)
      : self_(self), root_(root) {
    self->getCollisionShape()->getAabb(self->getWorldTransform(), low_, high_);
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(proxy, self_, root_) && Near(proxy, low_, high_);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    float depth = -cp.getDistance();
    if (depth <= 1e-4f || depth <= deepest) return 0;
    deepest = depth;
    // The normal points from the second object to the first.
    push = w0->getCollisionObject() == self_ ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    return 0;
  }

  float deepest = 0;
  btVector3 push{0, 0, 0};

 private:
  const btCollisionObject* self_;
  const Transform& root_;
  btVector3 low_, high_;  // the capsule's box
};

struct Hit {
  bool hit = false;
  float fraction = 1;
  btVector3 normal{0, 1, 0};
};

class Mover {
 public:
  Mover(btDiscreteDynamicsWorld& world, Entry& entry, const CharacterController& cc)
      : world_(world),
        object_(*entry.object),
        shape_(*static_cast<const btConvexShape*>(entry.shape)),
        root_(cc.transform()),
        skin_(std::max(cc.skinWidth, 0.0f)),
        groundDot_(std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * kDeg2Rad)) {}

  bool Walkable(const btVector3& n) const { return n.y() >= groundDot_ - 1e-4f; }

  Hit Sweep(const btVector3& from, const btVector3& to) const {
    if ((to - from).length2() < kTiny * kTiny) return {};
    btTransform a(btQuaternion::getIdentity(), from);
    btTransform b(btQuaternion::getIdentity(), to);
    btVector3 low, high;
    SweptBox(shape_, a, b, low, high);
    SweepCallback cb(from, to, low, high, &object_, root_);
    world_.convexSweepTest(&shape_, a, b, cb, 0);
    if (!cb.hasHit()) return {};
    return {true, cb.m_closestHitFraction, cb.m_hitNormalWorld.normalized()};
  }

  // How far the capsule may go along motion and keep skinWidth from what is in
  // the way; the hit, if something is within reach.
  float Reach(const btVector3& pos, const btVector3& motion, float length, Hit& hit) const {
    btVector3 dir = motion / length;
    hit = Sweep(pos, pos + dir * (length + skin_));
    if (!hit.hit) return length;
    return std::clamp(hit.fraction * (length + skin_) - skin_, 0.0f, length);
  }

  void Note(const btVector3& n, uint8_t& flags) const {
    if (Walkable(n)) {
      flags |= kCollidedBelow;
    } else if (n.y() < -0.5f) {
      flags |= kCollidedAbove;
    } else {
      flags |= kCollidedSides;
    }
  }

  // Pushes the capsule out of whatever it was left inside (a tile risen into it,
  // a teleport into a wall).
  btVector3 Depenetrate(btVector3 pos) {
    for (int i = 0; i < kSlideIterations; ++i) {
      Place(pos);
      PenetrationCallback cb(&object_, root_);
      world_.contactTest(&object_, cb);
      if (cb.deepest <= 0) break;
      pos += cb.push * (cb.deepest + 1e-3f);
    }
    return pos;
  }

  // Moves straight until blocked; returns how far it got.
  float Straight(btVector3& pos, const btVector3& motion, uint8_t& flags) const {
    float length = motion.length();
    if (length < kTiny) return 0;
    Hit h;
    float travel = Reach(pos, motion, length, h);
    pos += motion / length * travel;
    if (h.hit) Note(h.normal, flags);
    return travel;
  }

  // Walks across, sliding along what it meets; steep surfaces are walls.
  void Across(btVector3& pos, btVector3 motion, uint8_t& flags) const {
    const btVector3 wanted = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
      float length = motion.length();
      if (length < kTiny) return;
      Hit h;
      float travel = Reach(pos, motion, length, h);
      btVector3 dir = motion / length;
      pos += dir * travel;
      if (!h.hit) return;
      Note(h.normal, flags);
      btVector3 n = h.normal;
      if (!Walkable(n)) {
        n.setY(0);
        if (n.length2() < 1e-8f) return;
        n.normalize();
      }
      motion = dir * (length - travel);
      motion -= n * motion.dot(n);
      if (motion.dot(wanted) <= 0) return;
    }
  }

  struct Landing {
    bool ground = false;
    bool steep = false;
  };

  // Goes down, stopping on walkable ground and sliding off steep surfaces.
  Landing Down(btVector3& pos, float distance, uint8_t& flags) const {
    Landing landing;
    btVector3 motion(0, -distance, 0);
    for (int i = 0; i < kSlideIterations; ++i) {
      float length = motion.length();
      if (length < kTiny) break;
      Hit h;
      float travel = Reach(pos, motion, length, h);
      btVector3 dir = motion / length;
      pos += dir * travel;
      if (!h.hit) break;
      Note(h.normal, flags);
      if (Walkable(h.normal)) {
        landing = {true, false};
        break;
      }
      landing = {false, true};
      motion = dir * (length - travel);
      motion -= h.normal * motion.dot(h.normal);
      if (motion.y() >= 0) break;
    }
    return landing;
  }

  bool Grounded(const btVector3& pos) const {
    Hit h = Sweep(pos, pos - btVector3(0, 2 * skin_ + 0.01f, 0));
    return h.hit && Walkable(h.normal);
  }

  void Place(const btVector3& pos) {
    object_.setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
  }

 private:
  btDiscreteDynamicsWorld& world_;
  btCollisionObject& object_;
  const btConvexShape& shape_;
  const Transform& root_;
  float skin_;
  float groundDot_;
};

bool Finite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void CharacterController::SetRadius(float radius) {
  if (!std::isfinite(radius) || radius <= 0) {
    Log("CharacterController on '", name(), "': radius ", radius, " is not positive; kept ",
        radius_);
    return;
  }
  radius_ = radius;
  Changed();
}

void CharacterController::SetHeight(float height) {
  if (!std::isfinite(height) || height <= 0) {
    Log("CharacterController on '", name(), "': height ", height, " is not positive; kept ",
        height_);
    return;
  }
  height_ = height;
  Changed();
}

ColliderShape CharacterController::shape() const {
  ColliderShape s;
  s.type = ColliderShape::Type::Capsule;
  s.radius = radius_;
  s.height = std::max(height_, 2 * radius_);
  s.direction = 1;
  return s;
}

uint8_t CharacterController::Move(Vector3 motion) {
  if (!Finite(motion)) {
    Log("CharacterController on '", name(), "': move is not a number; ignored");
    return kCollidedNone;
  }
  Entry* entry = nullptr;
  if (world() && isActiveAndEnabled()) {
    world()->impl().Flush();
    entry = world()->impl().EntryOf(*this);
  }
  if (!entry) {
    if (!warnedInactive_) {
      LogDebug("CharacterController on '", name(), "': Move while switched off does nothing");
      warnedInactive_ = true;
    }
    return kCollidedNone;
  }
  Mover mover(world()->impl().world(), *entry, *this);
  Pose pose = WorldPose(transform());
  const btVector3 start = ToBt(pose.position + center());
  const btVector3 base = mover.Depenetrate(start);
  const btVector3 across(motion.x, 0, motion.z);
  const float rise = std::max(motion.y, 0.0f);
  const float fall = std::max(-motion.y, 0.0f);

  auto attempt = [&](float step, uint8_t& flags, Mover::Landing& landing) {
    btVector3 pos = base;
    flags = kCollidedNone;
    float up = mover.Straight(pos, btVector3(0, step + rise, 0), flags);
    mover.Across(pos, across, flags);
    landing = mover.Down(pos, std::min(up, step) + fall, flags);
    return pos;
  };

  float step = isGrounded_ && across.length2() > kTiny ? std::max(stepOffset, 0.0f) : 0.0f;
  uint8_t flags = kCollidedNone;
  Mover::Landing landing;
  btVector3 end = attempt(step, flags, landing);
  if (step > 0 && landing.steep && end.y() > base.y() + 1e-4f) end = attempt(0, flags, landing);

  mover.Place(end);
  world()->impl().world().updateSingleAabb(entry->object.get());
  Vector3 position = pose.position + FromBt(end - start);
  transform().SetPosition(position);
  entry->lastPosition = position;
  entry->lastRotation = pose.rotation;
  isGrounded_ = mover.Grounded(end);
  if (isGrounded_) flags |= kCollidedBelow;
  flags_ = flags;
  return flags;
}

}  // namespace engine
