#pragma once
// Switches a character between its animation and a physics ragdoll by gravity and
// collisions of the bodies under RagdollRoot (their kinematic flag is left alone);
// the joints there are suspended while the animation poses the bones.
#include <vector>

#include "engine/core/component.hpp"

namespace engine {
class Animator;
class CharacterController;
class Collider;
class Joint;
class Rigidbody;
}  // namespace engine

namespace game {

class RagdollEnable : public engine::Component {
 public:
  engine::Animator* Animator = nullptr;
  engine::CharacterController* characterController = nullptr;
  engine::Transform* RagdollRoot = nullptr;
  bool StartRagdoll = false;
  std::vector<engine::Rigidbody*> Rigidbodies;
  std::vector<engine::Joint*> Joints;
  std::vector<engine::Collider*> Colliders;

  void Awake() override;
  void EnableRagdoll();
  void EnableAnimator();
};

}  // namespace game
