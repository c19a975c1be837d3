#pragma once
// A pose of the humanoid skeleton as offsets from its rest pose: a local rotation per
// bone (applied after the rest rotation) and a shift of the hips in the parent's space.
#include <array>
#include <utility>
#include <vector>

#include "engine/core/human_bones.hpp"
#include "engine/core/math.hpp"

namespace engine {

struct HumanPose {
  std::array<Quaternion, kHumanBoneCount> rotations{};
  Vector3 hipsOffset{};

  Quaternion& operator[](HumanBodyBones b) { return rotations[static_cast<size_t>(b)]; }
  Quaternion operator[](HumanBodyBones b) const { return rotations[static_cast<size_t>(b)]; }
};

// Adds weight w of a pose into a running blend. Rotations are summed on the hemisphere
// of the first one added, so opposite signs of one rotation do not cancel.
class PoseBlender {
 public:
  void Add(const HumanPose& pose, float w);
  // The blend so far; the rest pose when nothing with weight was added.
  HumanPose Result() const;
  float weight() const { return total_; }

 private:
  std::array<Quaternion, kHumanBoneCount> sum_{};
  Vector3 offset_{};
  float total_ = 0;
};

// The pose between a and b: rotations by normalised linear blend, offsets linearly.
HumanPose LerpPose(const HumanPose& a, const HumanPose& b, float t);

}  // namespace engine
