#pragma once
// The physics of one scene on Bullet: rigid bodies, colliders, trigger volumes,
// the character mover and joints. One world per scene, gravity -9.81 on y, stepped
// once per fixed step of the frame (see docs/frame_order.md).
//
// A fixed step: rebuild what changed, push kinematic bodies and moved colliders
// from their transforms, step Bullet once by dt, write dynamic bodies back to
// their transforms, then deliver trigger leaves (first) and enters to the
// components of both objects.
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/system.hpp"

namespace engine {

class Collider;
class Engine;
class Rigidbody;

namespace physics_detail {
class Impl;
}

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody() const;
};

// One segment of the collider outlines, for a debug overlay.
struct DebugLine {
  Vector3 from;
  Vector3 to;
  Color color;
};

class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world installed in an engine, or null.
  static PhysicsWorld* Of(const Engine& engine);

  Vector3 gravity() const;
  void SetGravity(Vector3 gravity);

  void FixedStep(float dt) override;
  void OnSceneUnloaded() override;

  // Closest solid collider along a ray (triggers too when hitTriggers).
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit = nullptr,
               bool hitTriggers = false);
  // A sphere moved along a ray; the first collider it touches.
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                  RaycastHit* hit = nullptr, bool hitTriggers = false);

  // Outlines of every collider in the world (and joint frames), coloured by kind:
  // static grey, kinematic blue, dynamic green (dim while asleep), trigger yellow,
  // character cyan. The windowed runner draws them while debugDraw is on.
  std::vector<DebugLine> DebugLines();
  bool debugDraw() const { return debugDraw_; }
  void SetDebugDraw(bool on) { debugDraw_ = on; }

  // Counts for tests and tools.
  int objectCount() const;
  int constraintCount() const;

  physics_detail::Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<physics_detail::Impl> impl_;
  bool debugDraw_ = false;
};

}  // namespace engine
