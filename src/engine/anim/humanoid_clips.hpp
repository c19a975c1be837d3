#pragma once
// Procedural clips for the humanoid skeleton: idles, a jog and a run in step with each
// other, held poses, dances, win dances and a ready stance. Each is made once and shared.
// Angles are local Euler degrees on each bone (z, then x, then y): on a limb, negative x
// swings it forward and z lifts it sideways (negative for the left side).
#include <functional>

#include "engine/anim/animator_controller.hpp"

namespace engine::clips {

inline constexpr int kIdleCount = 5;
inline constexpr int kPoseCount = 11;
inline constexpr int kDanceCount = 8;
inline constexpr int kWinDanceCount = 3;

ClipPtr Idle(int variant);  // 0 .. kIdleCount - 1
ClipPtr Jog();
ClipPtr Run();                  // same length as Jog, so the two blend in step
ClipPtr Pose(int variant);      // 0 .. kPoseCount - 1, held with a little breath
ClipPtr Dance(int variant);     // 0 .. kDanceCount - 1
ClipPtr WinDance(int variant);  // 0 .. kWinDanceCount - 1
ClipPtr ReadyStance();          // crouched and ready to go

// A pose written as Euler angles per bone, and a shift of the hips.
struct EulerPose {
  std::array<Vector3, kHumanBoneCount> euler{};
  Vector3 hips{};
  Vector3& operator[](HumanBodyBones b) { return euler[static_cast<size_t>(b)]; }
  // Sets a bone of one side and its mirror image on the other.
  void Both(HumanBodyBones left, Vector3 e);
};
HumanPose ToPose(const EulerPose& pose);

// A clip sampled from a function of the phase (0 at the start, 1 at the end) at fps
// keys per second; a looping clip's function should match at phases 0 and 1.
AnimationClip Sampled(std::string name, bool loop, float length, float fps,
                      const std::function<EulerPose(float phase)>& at);

}  // namespace engine::clips
