#pragma once
// The humanoid rig every character shares: twelve bones in a rest pose standing on
// y = 0, facing +z, about 1.8 units tall, arms hanging at the sides. The character's
// left is -x. Limb bones run down (-y) from their joint; spine, chest and head run up.
#include <array>

#include "engine/core/human_bones.hpp"
#include "engine/core/math.hpp"

namespace art {

using engine::Vector3;

struct BoneInfo {
  engine::HumanBodyBones bone;
  int parent;             // index into the rig, -1 for Hips
  Vector3 localPosition;  // joint position relative to the parent's joint, rest pose
  Vector3 direction;      // unit direction the body part extends from the joint
  float length;           // joint to the end of the body part
  float radius;           // thickness, for ragdoll colliders
};

using Rig = std::array<BoneInfo, engine::kHumanBoneCount>;

const Rig& HumanoidRig();
inline const BoneInfo& Info(engine::HumanBodyBones bone) {
  return HumanoidRig()[static_cast<size_t>(bone)];
}
// The joint's position in the rest pose, in character space.
Vector3 RestPosition(engine::HumanBodyBones bone);

}  // namespace art
