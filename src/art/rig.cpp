/*
 * Holds the rest skeleton as one constant table and adds up joint offsets along it to place a bone
 * in character space.
 */
#include "art/rig.hpp"

namespace art {
namespace {
using Bone = engine::HumanBodyBones;
}  // namespace

const Rig& HumanoidRig() {
  // Rows must stand in the order of the bone enum, because Info and RestPosition use the bone's
  // value as the row and parent numbers refer to rows.
  static const Rig rig = {{
      {Bone::Hips, -1, {0, 0.7f, 0}, {0, 1, 0}, 0.1f, 0.22f},
      {Bone::Spine, 0, {0, 0.1f, 0}, {0, 1, 0}, 0.15f, 0.23f},
      {Bone::Chest, 1, {0, 0.15f, 0}, {0, 1, 0}, 0.27f, 0.26f},
      {Bone::Head, 2, {0, 0.27f, 0}, {0, 1, 0}, 0.58f, 0.31f},
      {Bone::LeftUpperArm, 2, {-0.345f, 0.2f, 0}, {0, -1, 0}, 0.22f, 0.085f},
      {Bone::LeftLowerArm, 4, {0, -0.22f, 0}, {0, -1, 0}, 0.3f, 0.08f},
      {Bone::RightUpperArm, 2, {0.345f, 0.2f, 0}, {0, -1, 0}, 0.22f, 0.085f},
      {Bone::RightLowerArm, 6, {0, -0.22f, 0}, {0, -1, 0}, 0.3f, 0.08f},
      {Bone::LeftUpperLeg, 0, {-0.13f, -0.08f, 0}, {0, -1, 0}, 0.28f, 0.11f},
      {Bone::LeftLowerLeg, 8, {0, -0.28f, 0}, {0, -1, 0}, 0.34f, 0.105f},
      {Bone::RightUpperLeg, 0, {0.13f, -0.08f, 0}, {0, -1, 0}, 0.28f, 0.11f},
      {Bone::RightLowerLeg, 10, {0, -0.28f, 0}, {0, -1, 0}, 0.34f, 0.105f},
  }};
  return rig;
}

Vector3 RestPosition(Bone bone) {
  const Rig& rig = HumanoidRig();
  Vector3 p{};
  // Plain addition suffices because the rest pose has no rotations. Head sums to 0.27 + 0.15 + 0.1
  // + 0.7 = 1.22, and its length of 0.58 ends at 1.8.
  for (int i = static_cast<int>(bone); i >= 0; i = rig[static_cast<size_t>(i)].parent) {
    p += rig[static_cast<size_t>(i)].localPosition;
  }
  return p;
}

}  // namespace art
