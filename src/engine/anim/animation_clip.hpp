#pragma once
// A humanoid animation: key poses at times, played looping or held at the last key.
// Between keys the pose is blended linearly (rotations normalised).
#include <string>
#include <vector>

#include "engine/anim/human_pose.hpp"

namespace engine {

class AnimationClip {
 public:
  struct Key {
    float time;
    HumanPose pose;
  };

  AnimationClip() = default;
  AnimationClip(std::string name, bool loop) : name_(std::move(name)), loop_(loop) {}

  const std::string& name() const { return name_; }
  bool isLooping() const { return loop_; }
  // The time of the last key; a looping clip wraps there onto its first key.
  float length() const { return keys_.empty() ? 0 : keys_.back().time; }
  const std::vector<Key>& keys() const { return keys_; }

  // Keys must come in increasing time; a key at or before the last one is dropped with a
  // log line.
  void AddKey(float time, const HumanPose& pose);
  // The pose at a time since the clip started.
  HumanPose Sample(float time) const;

 private:
  std::string name_;
  bool loop_ = true;
  std::vector<Key> keys_;
};

}  // namespace engine
