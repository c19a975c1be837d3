/*
 * Makes the humanoid clips from formulas instead of loaded data. Each motion is a function from a
 * phase, 0 to 1 over one loop, to a pose in Euler angles; Sampled evaluates it at regular steps
 * and ToPose turns each result into quaternions for a key. The functions sit in tables indexed by
 * variant. A public getter builds its clips on the first call, keeps them in a function static and
 * hands out the same shared clips afterwards. All of them loop, so a motion has to end in the pose
 * it began with.
 */
#include "engine/anim/humanoid_clips.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/log.hpp"

namespace engine::clips {
namespace {

using B = HumanBodyBones;
constexpr float kTau = 2 * kPi;

// Whole numbers of cycles return to the starting value at phase 1, which closes the loop.
float S(float phase, float cycles = 1, float offset = 0) {
  return std::sin(kTau * (phase * cycles + offset));
}
float C(float phase, float cycles = 1, float offset = 0) {
  return std::cos(kTau * (phase * cycles + offset));
}
// 0 .. 1 .. 0 over a cycle, smooth at both ends.
float Bump(float phase, float cycles = 1) {
  // One cycle peaks at phase 0.5; with two cycles the peaks are at 0.25 and 0.75.
  return 0.5f - 0.5f * C(phase, cycles);
}
// A square wave with soft edges, -1 / +1.
float Square(float phase, float cycles = 1) {
  // The factor 4 flattens the tops, as tanh(4) is about 0.999, while the crossings through 0 stay
  // smooth.
  return std::tanh(4 * S(phase, cycles));
}

// Reflects a rotation from one side of the body to the other: the swing about x is kept, y and z
// change sign. {2, 0, -5} on the left becomes {2, 0, 5} on the right.
Vector3 Mirror(Vector3 e) {
  return {e.x, -e.y, -e.z};
}

// Arms hanging relaxed at the sides, elbows soft.
EulerPose Relaxed(float phase) {
  EulerPose p;
  // One breath per loop moves chest, head and upper arms together.
  float breath = S(phase);
  p[B::Chest] = {2 * breath, 0, 0};
  p[B::Head] = {1.5f * breath, 0, 0};
  p.Both(B::LeftUpperArm, {2, 0, -5 - 1.5f * breath});
  p.Both(B::LeftLowerArm, {-10, 0, 0});
  p.hips = {0, -0.004f * Bump(phase), 0};
  return p;
}

// Replaces the four arm rotations and keeps the rest of the pose passed in, so changes to the arms
// must come after this call.
EulerPose HandsOnHips(EulerPose p) {
  p.Both(B::LeftUpperArm, {8, 0, -48});
  p.Both(B::LeftLowerArm, {0, 0, 100});
  return p;
}

using PoseFn = std::function<EulerPose(float)>;

// Samples at 30 keys per second. The clip is const because everyone who asks for it shares it.
ClipPtr Make(std::string name, bool loop, float length, const PoseFn& fn) {
  return std::make_shared<const AnimationClip>(Sampled(std::move(name), loop, length, 30, fn));
}

// One stride of the run, scaled by how hard the character runs.
EulerPose Stride(float phase, float amount) {
  EulerPose p;
  // s swings the limbs and c, a quarter cycle ahead, bends the knees and lifts the body.
  float s = S(phase), c = C(phase);
  // The legs swing against each other, and each arm against the leg on its own side.
  p[B::LeftUpperLeg] = {-42 * amount * s, 0, 0};
  p[B::RightUpperLeg] = {42 * amount * s, 0, 0};
  // A knee keeps at least 12 degrees of bend and folds further for only half of the cycle, the two
  // legs taking turns. At amount 1 and phase 0 the left knee is at 74 and the right one at 12.
  p[B::LeftLowerLeg] = {12 + 62 * amount * std::max(0.0f, c), 0, 0};
  p[B::RightLowerLeg] = {12 + 62 * amount * std::max(0.0f, -c), 0, 0};
  p[B::LeftUpperArm] = {38 * amount * s, 0, -8};
  p[B::RightUpperArm] = {-38 * amount * s, 0, 8};
  p.Both(B::LeftLowerArm, {-25 - 45 * amount, 0, 0});
  p[B::Spine] = {4 + 9 * amount, 0, 0};
  p[B::Chest] = {0, 9 * amount * s, 0};
  p[B::Hips] = {0, -7 * amount * s, 0};
  p[B::Head] = {-4 * amount, -4 * amount * s, 0};
  // abs(c) peaks twice per cycle, once for each step. At amount 1 the hips move between -0.04 and
  // 0.015.
  p.hips = {0, 0.055f * amount * std::abs(c) - 0.04f * amount, 0};
  return p;
}

// Seconds per cycle, shared by Jog and Run: a blend reads both at the same time, so equal lengths
// keep their legs in step.
constexpr float kStride = 0.64f;

// The position in the table is the variant number Idle takes.
const std::vector<PoseFn>& IdleFns() {
  static const std::vector<PoseFn> fns = {
      [](float t) { return Relaxed(t); },
      [](float t) {  // weight from foot to foot
        EulerPose p = Relaxed(t);
        // Added to the shift, so the breathing dip from Relaxed stays; the head rotation below
        // replaces the one from Relaxed.
        p.hips += {0.035f * S(t), 0, 0};
        p[B::Hips] = {0, 0, 4 * S(t)};
        // Leans against the tilt of the hips, -5 against 4 degrees at phase 0.25, so the trunk
        // stays nearly upright.
        p[B::Spine] = {0, 0, -5 * S(t)};
        p[B::Head] = {0, 0, 2 * S(t)};
        return p;
      },
      [](float t) {  // looking around
        EulerPose p = Relaxed(t);
        p[B::Head] = {3, 38 * S(t), 0};
        p[B::Chest] = {2, 10 * S(t), 0};
        return p;
      },
      [](float t) { return HandsOnHips(Relaxed(t)); },
      [](float t) {  // bouncing on the knees, arms loose
        EulerPose p = Relaxed(t);
        // Two bounces per loop. Thighs, knees and hips all follow b, so the body sinks just as the
        // legs bend.
        float b = Bump(t, 2);
        p.Both(B::LeftUpperLeg, {-16 * b, 0, 0});
        p.Both(B::LeftLowerLeg, {30 * b, 0, 0});
        p.hips = {0, -0.035f * b, 0};
        p.Both(B::LeftUpperArm, {10 * S(t, 2), 0, -8});
        return p;
      },
  };
  return fns;
}

EulerPose Ready(float t) {
  EulerPose p;
  // The crouch is held and only deepens a little, twice per loop: the hips go from -0.14 to -0.16
  // and the knees from 62 to 67 degrees.
  float b = Bump(t, 2);
  p.hips = {0, -0.14f - 0.02f * b, 0};
  p.Both(B::LeftUpperLeg, {-38 - 3 * b, 0, -6});
  p.Both(B::LeftLowerLeg, {62 + 5 * b, 0, 0});
  p[B::Spine] = {22, 0, 0};
  p[B::Head] = {-18, 0, 0};
  p.Both(B::LeftUpperArm, {-35, 0, -14});
  p.Both(B::LeftLowerArm, {-55, 0, 0});
  return p;
}

// The held poses, at phase 0; a breath is laid over them.
const std::vector<PoseFn>& PoseFns() {
  // Table order is the variant number of Pose. The functions ignore the phase, as Pose adds the
  // movement.
  static const std::vector<PoseFn> fns = {
      [](float) {  // arms up in a V
        EulerPose p;
        p.Both(B::LeftUpperArm, {0, 0, -150});
        p[B::Head] = {-12, 0, 0};
        p[B::Chest] = {-6, 0, 0};
        return p;
      },
      [](float) {  // flexing
        EulerPose p;
        p.Both(B::LeftUpperArm, {0, 0, -88});
        p.Both(B::LeftLowerArm, {0, 0, -95});
        p.Both(B::LeftUpperLeg, {0, 0, -8});
        return p;
      },
      [](float) {  // pointing ahead
        EulerPose p = HandsOnHips(EulerPose{});
        // Overrides the right arm that HandsOnHips has just set; the left hand stays on the hip.
        p[B::RightUpperArm] = {-92, 0, 4};
        p[B::RightLowerArm] = {0, 0, 0};
        p[B::Head] = {0, 10, 0};
        return p;
      },
      [](float) {  // thinking, hand on chin
        EulerPose p;
        p[B::RightUpperArm] = {-48, 0, 16};
        p[B::RightLowerArm] = {-125, 0, 0};
        p[B::LeftUpperArm] = {-28, 0, 6};
        p[B::LeftLowerArm] = {-85, 30, 0};
        p[B::Head] = {10, 0, 8};
        return p;
      },
      [](float) {  // proud, hands on hips
        EulerPose p = HandsOnHips(EulerPose{});
        p[B::Chest] = {-8, 0, 0};
        p[B::Head] = {-8, 0, 0};
        return p;
      },
      [](float) {  // arms out wide
        EulerPose p;
        p.Both(B::LeftUpperArm, {0, 0, -86});
        p.Both(B::LeftUpperLeg, {0, 0, -12});
        return p;
      },
      [](float) {  // salute
        EulerPose p;
        // Arms set one by one need the sign of their side: outward is positive z on the right and
        // negative on the left.
        p[B::RightUpperArm] = {-30, 0, 78};
        p[B::RightLowerArm] = {0, 0, 112};
        p[B::LeftUpperArm] = {0, 0, -5};
        p[B::Chest] = {-4, 0, 0};
        return p;
      },
      [](float) {  // a bow
        EulerPose p;
        p[B::Spine] = {28, 0, 0};
        p[B::Chest] = {20, 0, 0};
        p[B::Head] = {12, 0, 0};
        p.Both(B::LeftUpperArm, {-20, 0, -4});
        return p;
      },
      [](float) {  // down on one knee
        EulerPose p;
        // The hips come down along with the leg angles below; change them together.
        p.hips = {0, -0.3f, 0};
        p[B::LeftUpperLeg] = {-82, 0, -4};
        p[B::LeftLowerLeg] = {86, 0, 0};
        p[B::RightUpperLeg] = {8, 0, 4};
        p[B::RightLowerLeg] = {84, 0, 0};
        p[B::Spine] = {10, 0, 0};
        p[B::RightUpperArm] = {-40, 0, 8};
        p[B::RightLowerArm] = {-60, 0, 0};
        p[B::LeftUpperArm] = {-30, 0, -10};
        return p;
      },
      [](float) {  // peace sign
        EulerPose p;
        p[B::RightUpperArm] = {0, 0, 138};
        p[B::RightLowerArm] = {0, 0, -32};
        p[B::LeftUpperArm] = {0, 0, -10};
        p[B::Head] = {0, 0, -10};
        return p;
      },
      [](float) {  // one arm up, cheering
        EulerPose p;
        p[B::RightUpperArm] = {-10, 0, 168};
        p[B::LeftUpperArm] = {0, 0, -30};
        p[B::LeftLowerArm] = {0, 0, 40};
        p[B::Head] = {-15, 0, 0};
        return p;
      },
  };
  return fns;
}

// A motion with its own loop length in seconds, which sets the tempo of the dance.
struct Timed {
  float length;
  PoseFn fn;
};

const std::vector<Timed>& DanceFns() {
  // Table order is the variant number of Dance.
  static const std::vector<Timed> fns = {
      {1.2f,
       [](float t) {  // waving both arms over the head
         EulerPose p;
         // Both arms subtract the same swing instead of a mirrored one, so they sway to one side
         // together: at phase 0.25 the left is at -160 and the right at 70.
         p[B::LeftUpperArm] = {0, 0, -115 - 45 * S(t)};
         p[B::RightUpperArm] = {0, 0, 115 - 45 * S(t)};
         p.Both(B::LeftLowerArm, {0, 0, -25 * C(t)});
         p.hips = {0.05f * S(t), 0, 0};
         p[B::Hips] = {0, 0, 6 * S(t)};
         p[B::Head] = {0, 0, -8 * S(t)};
         return p;
       }},
      {1.0f,
       [](float t) {  // hip sway and clapping
         EulerPose p;
         p.hips = {0.08f * S(t), -0.03f * Bump(t, 2), 0};
         p[B::Hips] = {0, 0, 9 * S(t)};
         p[B::Spine] = {0, 0, -9 * S(t)};
         // Runs from 30 with the arms apart to -2 with the hands together, twice per loop.
         float clap = 14 + 16 * C(t, 2);
         p.Both(B::LeftUpperArm, {-62, 0, -clap});
         p.Both(B::LeftLowerArm, {-58, 0, 0});
         return p;
       }},
      {0.8f,
       [](float t) {  // jumping jacks
         EulerPose p;
         float s = Bump(t);
         p.Both(B::LeftUpperArm, {0, 0, -18 - 152 * s});
         p.Both(B::LeftUpperLeg, {0, 0, -4 - 16 * s});
         // abs(S) is 0 at phases 0 and 0.5, so the feet are down when the limbs are fully closed
         // and fully open, with a hop between.
         p.hips = {0, 0.1f * std::abs(S(t)), 0};
         return p;
       }},
      {1.0f,
       [](float t) {  // the twist
         EulerPose p;
         // Hips and chest turn against each other; the chest turns further, since it has to undo
         // the hips' turn first.
         p[B::Hips] = {0, 28 * S(t), 0};
         p[B::Chest] = {0, -38 * S(t), 0};
         p.Both(B::LeftUpperLeg, {-22, 0, 0});
         p.Both(B::LeftLowerLeg, {38, 0, 0});
         p.hips = {0, -0.07f, 0};
         p.Both(B::LeftUpperArm, {-22, 0, -30});
         p.Both(B::LeftLowerArm, {-88, 0, 0});
         return p;
       }},
      {1.6f,
       [](float t) {  // the robot
         EulerPose p;
         // a swaps the arms halfway: while the left is near -90 the right is near 0. The product b
         // has one sign in the first and last quarters and the other in the middle half, so the
         // head turns on different beats from the arms.
         float a = Square(t), b = Square(t, 1) * Square(t, 2);
         p[B::LeftUpperArm] = {-45 - 45 * a, 0, -10};
         p[B::RightUpperArm] = {-45 + 45 * a, 0, 10};
         p.Both(B::LeftLowerArm, {-90, 0, 0});
         p[B::Head] = {0, 30 * b, 0};
         p[B::Chest] = {0, -10 * b, 0};
         return p;
       }},
      {1.2f,
       [](float t) {  // disco pointing
         EulerPose p;
         float u = Bump(t);
         // The right arm sweeps from low in front, z 20, to high at the side, z 140, and back once
         // per loop.
         p[B::RightUpperArm] = {-30 * (1 - u), 0, 20 + 120 * u};
         p[B::RightLowerArm] = {0, 0, 0};
         p[B::LeftUpperArm] = {0, 0, -28};
         p[B::LeftLowerArm] = {0, 0, 60};
         p.hips = {0.05f * S(t), -0.02f * Bump(t, 2), 0};
         p[B::Hips] = {0, 0, 7 * S(t)};
         p[B::Head] = {0, 15 * (u - 0.5f), 0};
         return p;
       }},
      {0.9f,
       [](float t) {  // bouncing with fist pumps
         EulerPose p;
         float b = Bump(t, 2);
         p.Both(B::LeftUpperLeg, {-18 * b, 0, -5});
         p.Both(B::LeftLowerLeg, {34 * b, 0, 0});
         p.hips = {0, -0.05f * b, 0};
         // The pumps alternate: at phase 0 the left arm is at 100 and the right at 160, at phase
         // 0.5 the other way round.
         p[B::LeftUpperArm] = {0, 0, -100 - 60 * Bump(t)};
         p[B::RightUpperArm] = {0, 0, 100 + 60 * (1 - Bump(t))};
         p.Both(B::LeftLowerArm, {0, 0, -40});
         return p;
       }},
      {1.4f,
       [](float t) {  // a spin, the bent arms flapping twice a turn (held still and
                      // straight they look like the rest pose)
         EulerPose p;
         // A full turn ends facing the way it began, so the loop closes. The 42 steps of this clip
         // turn about 8.6 degrees each, small enough for blending between keys to follow the spin.
         p[B::Hips] = {0, 360 * t, 0};
         float flap = Bump(t, 2);
         p.Both(B::LeftUpperArm, {-15, 0, -40 - 50 * flap});
         p.Both(B::LeftLowerArm, {0, 0, -20 - 40 * flap});
         p.hips = {0, 0.04f * std::abs(S(t, 2)), 0};
         p[B::Head] = {-8, 0, 0};
         return p;
       }},
  };
  return fns;
}

const std::vector<Timed>& WinFns() {
  // Table order is the variant number of WinDance.
  static const std::vector<Timed> fns = {
      {0.7f,
       [](float t) {  // jumping for joy
         EulerPose p;
         // Two jumps per loop, so one every 0.35 s. Arms, legs and height share j and peak
         // together.
         float j = std::abs(S(t));
         p.hips = {0, 0.16f * j, 0};
         p.Both(B::LeftUpperArm, {0, 0, -140 - 25 * j});
         p.Both(B::LeftUpperLeg, {-30 * j, 0, -4});
         p.Both(B::LeftLowerLeg, {55 * j, 0, 0});
         p[B::Head] = {-14, 0, 0};
         return p;
       }},
      {0.8f,
       [](float t) {  // arms waving fast
         EulerPose p;
         p[B::LeftUpperArm] = {0, 0, -125 - 40 * S(t)};
         p[B::RightUpperArm] = {0, 0, 125 - 40 * S(t)};
         p.hips = {0.04f * S(t), 0.03f * Bump(t, 2), 0};
         p[B::Head] = {-10, 0, -6 * S(t)};
         return p;
       }},
      {0.6f,
       [](float t) {  // fist pumps and a shimmy
         EulerPose p;
         float u = Bump(t);
         // The forearm straightens from -50 to 0 as the upper arm rises from 95 to 165, which
         // makes the punch.
         p[B::RightUpperArm] = {-20, 0, 95 + 70 * u};
         p[B::RightLowerArm] = {0, 0, -50 * (1 - u)};
         p[B::LeftUpperArm] = {0, 0, -30};
         p[B::LeftLowerArm] = {0, 0, 50};
         p[B::Chest] = {0, 12 * S(t, 2), 0};
         p.hips = {0, -0.03f * Bump(t, 2), 0};
         return p;
       }},
  };
  return fns;
}

// The callers' functions index their tables unchecked, so count must not exceed the table's
// length.
std::vector<ClipPtr> MakeAll(int count, const std::function<ClipPtr(int)>& make) {
  std::vector<ClipPtr> all;
  for (int i = 0; i < count; ++i)
    all.push_back(make(i));
  return all;
}

ClipPtr Pick(const char* kind, const std::vector<ClipPtr>& all, int variant) {
  // A bad variant still yields a clip, which relies on the list having at least one entry.
  if (variant < 0 || variant >= static_cast<int>(all.size())) {
    Log("clips::", kind, ": no variant ", variant, "; playing variant 0");
    variant = 0;
  }
  return all[static_cast<size_t>(variant)];
}

}  // namespace

// Takes the bone and angles of the left side; passing a right bone would put the mirrored angles
// on the left.
void EulerPose::Both(HumanBodyBones left, Vector3 e) {
  (*this)[left] = e;
  (*this)[MirrorBone(left)] = Mirror(e);
}

HumanPose ToPose(const EulerPose& pose) {
  HumanPose out;
  for (int i = 0; i < kHumanBoneCount; ++i)
    out.rotations[i] = Quaternion::Euler(pose.euler[i]);
  out.hipsOffset = pose.hips;
  return out;
}

AnimationClip Sampled(std::string name, bool loop, float length, float fps,
                      const std::function<EulerPose(float)>& at) {
  AnimationClip clip(std::move(name), loop);
  // The number of steps, at least one. A 0.64 s clip at 30 per second gives 19.2, rounded to 19
  // steps and so 20 keys.
  int keys = std::max(1, static_cast<int>(std::lround(length * fps)));
  // The end is included: the last key lies at phase 1, so the clip's length is the length asked
  // for and the wrap meets the first key.
  for (int i = 0; i <= keys; ++i) {
    float phase = static_cast<float>(i) / keys;
    clip.AddKey(phase * length, ToPose(at(phase)));
  }
  return clip;
}

ClipPtr Idle(int variant) {
  // The first call builds every variant; later calls only pick one.
  static const std::vector<ClipPtr> all = MakeAll(kIdleCount, [](int i) {
    return Make("Idle" + std::to_string(i), true, 3.0f, IdleFns()[static_cast<size_t>(i)]);
  });
  return Pick("Idle", all, variant);
}

ClipPtr Jog() {
  // Half the swing of Run on the same cycle.
  static const ClipPtr clip = Make("Jog", true, kStride, [](float t) { return Stride(t, 0.5f); });
  return clip;
}

ClipPtr Run() {
  static const ClipPtr clip = Make("Run", true, kStride, [](float t) { return Stride(t, 1); });
  return clip;
}

ClipPtr Pose(int variant) {
  static const std::vector<ClipPtr> all = MakeAll(kPoseCount, [](int i) {
    // Refers into the function's static table, which outlives the clip building below.
    const PoseFn& held = PoseFns()[static_cast<size_t>(i)];
    return Make("Pose" + std::to_string(i), true, 2.5f, [&held](float t) {
      EulerPose p = held(0);
      // Added to the held angles, not set in their place: a chest held at -8 moves between -9.5
      // and -6.5.
      p[B::Chest] += {1.5f * S(t), 0, 0};
      p[B::Head] += {1.0f * S(t), 0, 0};
      return p;
    });
  });
  return Pick("Pose", all, variant);
}

ClipPtr Dance(int variant) {
  static const std::vector<ClipPtr> all = MakeAll(kDanceCount, [](int i) {
    // The length comes from the table entry, so each dance keeps its own tempo.
    const Timed& d = DanceFns()[static_cast<size_t>(i)];
    return Make("Dance" + std::to_string(i), true, d.length, d.fn);
  });
  return Pick("Dance", all, variant);
}

ClipPtr WinDance(int variant) {
  static const std::vector<ClipPtr> all = MakeAll(kWinDanceCount, [](int i) {
    const Timed& d = WinFns()[static_cast<size_t>(i)];
    return Make("WinDance" + std::to_string(i), true, d.length, d.fn);
  });
  return Pick("WinDance", all, variant);
}

ClipPtr ReadyStance() {
  // The crouch dips twice per loop, so once every 0.6 s.
  static const ClipPtr clip = Make("Ready", true, 1.2f, Ready);
  return clip;
}

}  // namespace engine::clips
