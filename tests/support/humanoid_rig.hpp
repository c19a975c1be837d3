#pragma once
// A chunky 1.8-unit humanoid rig standing on its root, facing +z, arms down: the
// bones the ragdoll builder looks for, by name, parents before children.
#include "engine/core/math.hpp"

namespace test_support {

struct RigBone {
  const char* name;
  const char* parent;  // null: the root
  engine::Vector3 local;
};

inline constexpr RigBone kHumanoidRig[] = {
    {"Hips", nullptr, {0, 0.7f, 0}},
    {"Spine", "Hips", {0, 0.1f, 0}},
    {"Chest", "Spine", {0, 0.15f, 0}},
    {"Head", "Chest", {0, 0.27f, 0}},
    {"LeftUpperArm", "Chest", {-0.345f, 0.2f, 0}},
    {"LeftLowerArm", "LeftUpperArm", {0, -0.22f, 0}},
    {"RightUpperArm", "Chest", {0.345f, 0.2f, 0}},
    {"RightLowerArm", "RightUpperArm", {0, -0.22f, 0}},
    {"LeftUpperLeg", "Hips", {-0.13f, -0.08f, 0}},
    {"LeftLowerLeg", "LeftUpperLeg", {0, -0.28f, 0}},
    {"RightUpperLeg", "Hips", {0.13f, -0.08f, 0}},
    {"RightLowerLeg", "RightUpperLeg", {0, -0.28f, 0}},
};

}  // namespace test_support
