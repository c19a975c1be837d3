/*
 * Keeps pose keys in strictly rising time and blends the two around the asked time. AddKey
 * enforces that order; Sample's binary search and its division by the key gap rely on it.
 */
#include "engine/anim/animation_clip.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine {

void AnimationClip::AddKey(float time, const HumanPose& pose) {
  if (!std::isfinite(time) || (!keys_.empty() && time <= keys_.back().time)) {
    Log("AnimationClip '", name_, "': key at ", time, " s is not after the last one; dropped");
    return;
  }
  keys_.push_back({time, pose});
}

HumanPose AnimationClip::Sample(float time) const {
  if (keys_.empty()) return {};
  if (keys_.size() == 1) return keys_.front().pose;
  float first = keys_.front().time;
  float last = keys_.back().time;
  float span = last - first;
  float t = std::isfinite(time) ? time : 0;
  if (loop_ && span > 0) {
    // With keys from 1 to 3 s, 3.5 wraps to 1.5. For 0.5 fmod gives -0.5, so the span is added and
    // it becomes 2.5.
    t = first + std::fmod(t - first, span);
    if (t < first) t += span;
  }
  if (t <= first) return keys_.front().pose;
  if (t >= last) return keys_.back().pose;
  // t lies strictly between the first and last key here, so next has a key before it and is not
  // end().
  auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float v, const Key& k) { return v < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  return LerpPose(a.pose, b.pose, (t - a.time) / (b.time - a.time));
}

}  // namespace engine
