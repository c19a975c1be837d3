/*
 * Finds bones by walking the transform tree depth first and storing each match at the index of its
 * enum value. HumanBodyBones, kNames and kHumanBoneCount must therefore keep the same order and
 * length.
 */
#include "engine/core/human_bones.hpp"

#include "engine/core/object.hpp"

namespace engine {
namespace {

constexpr std::array<std::string_view, kHumanBoneCount> kNames = {
    "Hips",         "Spine",        "Chest",         "Head",
    "LeftUpperArm", "LeftLowerArm", "RightUpperArm", "RightLowerArm",
    "LeftUpperLeg", "LeftLowerLeg", "RightUpperLeg", "RightLowerLeg"};

void FindUnder(const Transform& t, HumanBones& out) {
  for (Transform* child : t.children()) {
    const std::string& name = child->gameObject().name();
    for (int i = 0; i < kHumanBoneCount; ++i) {
      // A filled slot is never replaced. Since a child's whole subtree is searched before its next
      // sibling, a deep "Head" under the first child wins over a direct "Head" child that comes
      // later.
      if (!out.bones[i] && name == kNames[i]) {
        out.bones[i] = child;
        break;
      }
    }
    FindUnder(*child, out);
  }
}

}  // namespace

std::string_view HumanBoneName(HumanBodyBones bone) {
  return kNames[static_cast<size_t>(bone)];
}

HumanBodyBones MirrorBone(HumanBodyBones bone) {
  using B = HumanBodyBones;
  // Mirroring twice gives the first bone back, so each left case needs its right partner.
  switch (bone) {
    case B::LeftUpperArm:
      return B::RightUpperArm;
    case B::LeftLowerArm:
      return B::RightLowerArm;
    case B::RightUpperArm:
      return B::LeftUpperArm;
    case B::RightLowerArm:
      return B::LeftLowerArm;
    case B::LeftUpperLeg:
      return B::RightUpperLeg;
    case B::LeftLowerLeg:
      return B::RightLowerLeg;
    case B::RightUpperLeg:
      return B::LeftUpperLeg;
    case B::RightLowerLeg:
      return B::LeftLowerLeg;
    default:
      return bone;
  }
}

int HumanBones::found() const {
  int n = 0;
  for (Transform* t : bones)
    n += t ? 1 : 0;
  return n;
}

HumanBones FindHumanBones(const Transform& root) {
  HumanBones out;
  FindUnder(root, out);
  return out;
}

}  // namespace engine
