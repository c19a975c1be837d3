/*
 * Blends poses as weighted sums that are normalised when read, so the weights need not add up to
 * 1.
 */
#include "engine/anim/human_pose.hpp"

namespace engine {

void PoseBlender::Add(const HumanPose& pose, float w) {
  if (w <= 0) return;
  // The first pose with weight clears the sums, so default quaternion values do not leak in.
  bool first = total_ <= 0;
  for (int i = 0; i < kHumanBoneCount; ++i) {
    Quaternion q = pose.rotations[i];
    Quaternion& s = sum_[i];
    if (first) s = {0, 0, 0, 0};
    // q and -q are the same rotation; flipping q towards the sum keeps them from cancelling.
    float sign = !first && Quaternion::Dot(s, q) < 0 ? -1.0f : 1.0f;
    s = {s.x + sign * w * q.x, s.y + sign * w * q.y, s.z + sign * w * q.z, s.w + sign * w * q.w};
  }
  offset_ += pose.hipsOffset * w;
  total_ += w;
}

HumanPose PoseBlender::Result() const {
  HumanPose out;
  if (total_ <= 0) return out;
  for (int i = 0; i < kHumanBoneCount; ++i)
    out.rotations[i] = sum_[i].normalized();
  // Offsets 0 and 0.4 with weights 1 and 3 give 1.2 / 4 = 0.3.
  out.hipsOffset = offset_ / total_;
  return out;
}

HumanPose LerpPose(const HumanPose& a, const HumanPose& b, float t) {
  t = mathf::Clamp01(t);
  // The ends return the input pose exactly, without rounding from the blend.
  if (t <= 0) return a;
  if (t >= 1) return b;
  PoseBlender blend;
  blend.Add(a, 1 - t);
  blend.Add(b, t);
  return blend.Result();
}

}  // namespace engine
