#pragma once
// Ragdoll bodies for a humanoid rig. The builder finds the bones by name under a
// root and gives eleven of them a Rigidbody, a collider and a joint to their
// parent body: hips and torso boxes, a head sphere, arm and leg capsules (the
// torso body goes on Spine, or on Chest when there is no Spine; the other of the
// two rides along). Animated, the bodies are kinematic and follow the bones;
// as a ragdoll they are dynamic and the bones follow them.
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/human_bones.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class Collider;
class Joint;
class Rigidbody;

struct RagdollSettings {
  float totalMass = 20;
  float drag = 0.05f;
  float angularDrag = 2;
  // Kinematic (animated) to begin with.
  bool startAnimated = true;
  // Per bone: length along the limb and radius; 0 derives them from the rig.
  struct BoneSize {
    float length = 0;
    float radius = 0;
  };
  std::array<BoneSize, kHumanBoneCount> sizes{};
};

struct Ragdoll {
  std::vector<Rigidbody*> bodies;  // Hips first, then parents before children
  std::vector<Collider*> colliders;
  std::vector<Joint*> joints;
  Rigidbody* hips = nullptr;
  bool valid() const { return hips != nullptr; }
};

// Marks the root of a character with a ragdoll (BuildRagdoll adds it). Triggers on
// the root or below it never pair with the character's own bodies, and the bones
// never collide with one another (joined bones never did). Decided when each body is
// built: a part moved to another character later keeps its first character.
class RagdollRoot : public Component {};

// Builds the bodies on the rig under root, whose right (x) and up (y) axes are the
// character's, and marks root with a RagdollRoot. Needs Hips; logs and skips other missing bones.
// The rig should be in its rest pose.
Ragdoll BuildRagdoll(Transform& root, const RagdollSettings& settings = {});

// Animated: every body kinematic. Ragdoll: every body dynamic, starting at rest.
void SetRagdollAnimated(const Ragdoll& ragdoll, bool animated);

}  // namespace engine
