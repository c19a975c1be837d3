#pragma once
// The bones of a humanoid skeleton that animation and ragdolls share, found by name under the
// animated object: "Hips" and its chain down to the lower legs.
#include <array>
#include <string_view>

#include "engine/core/transform.hpp"

namespace engine {

enum class HumanBodyBones {
  Hips,
  Spine,
  Chest,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  RightUpperArm,
  RightLowerArm,
  LeftUpperLeg,
  LeftLowerLeg,
  RightUpperLeg,
  RightLowerLeg,
};
inline constexpr int kHumanBoneCount = 12;

// "Hips", "LeftUpperArm", ...
std::string_view HumanBoneName(HumanBodyBones bone);
// The bone whose mirror image this is: LeftUpperArm <-> RightUpperArm; the trunk maps to itself.
HumanBodyBones MirrorBone(HumanBodyBones bone);

struct HumanBones {
  std::array<Transform*, kHumanBoneCount> bones{};
  Transform* operator[](HumanBodyBones b) const { return bones[static_cast<size_t>(b)]; }
  Transform*& operator[](HumanBodyBones b) { return bones[static_cast<size_t>(b)]; }
  int found() const;
};

// Each bone by its exact name anywhere under root (root itself excluded), first match in
// sibling order; missing ones stay null.
HumanBones FindHumanBones(const Transform& root);

}  // namespace engine
