#pragma once
// The character mover: an upright capsule moved by a displacement. It slides along
// static, kinematic and other characters' colliders (never its own object's
// children), climbs ledges up to stepOffset, treats slopes steeper than slopeLimit
// as walls, and keeps skinWidth away from what it touches. It takes part in
// triggers like any collider; disabled, it leaves the world.
#include <cstdint>

#include "engine/physics/collider.hpp"

namespace engine {

enum CollisionFlags : uint8_t {
  kCollidedNone = 0,
  kCollidedSides = 1,
  kCollidedAbove = 2,
  kCollidedBelow = 4,
};

class CharacterController : public Collider {
 public:
  // Ledge height the mover climbs while walking on ground.
  float stepOffset = 0.3f;
  // Steepest walkable slope, degrees.
  float slopeLimit = 45;
  // Gap kept between the capsule and what it touches.
  float skinWidth = 0.02f;

  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);

  // Moves by motion (world units), returns what the capsule touched. The capsule
  // is centred at the object's position plus center, upright whatever the
  // rotation. Does nothing while disabled.
  uint8_t Move(Vector3 motion);
  // The last move ended standing on walkable ground.
  bool isGrounded() const { return isGrounded_; }
  uint8_t collisionFlags() const { return flags_; }

  ColliderShape shape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  bool isGrounded_ = false;
  uint8_t flags_ = kCollidedNone;
  bool warnedInactive_ = false;
};

}  // namespace engine
