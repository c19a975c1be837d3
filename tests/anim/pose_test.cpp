/*
 * Builds small animator controllers, runs them on a test skeleton frame by frame and reads the
 * bones back, to pin down how poses are blended, held and restarted. An animator test fills a
 * controller with parameters and states, attaches it through AnimatorOn, sets parameters and then
 * calls Frames, after which the spine's X angle or the state index tells which motion was in
 * force. Clip tests sample key frames directly, with no animator between. The suites share one
 * fixture, so the engine and system they use come from there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.hpp"
#include "engine/anim/humanoid_clips.hpp"

namespace animtest {
namespace {

using engine::Motion;

using Bones = AnimFixture;

TEST_F(Bones, AreFoundByNameAtAnyDepthAndMissingOnesStayEmpty) {
  engine::GameObject& root = Skeleton();
  Animator& a = AnimatorOn(root, std::make_shared<AnimatorController>());
  ASSERT_TRUE(a.isHuman());
  EXPECT_EQ(a.GetBoneTransform(HumanBodyBones::Hips)->gameObject().name(), "Hips");
  // Comparing the parent pointer shows that the nested bone is found and is the same transform the
  // upper leg lookup returns.
  EXPECT_EQ(a.GetBoneTransform(HumanBodyBones::LeftLowerLeg)->parent(),
            a.GetBoneTransform(HumanBodyBones::LeftUpperLeg));
  EXPECT_EQ(a.GetBoneTransform(HumanBodyBones::Head), nullptr);
  engine::GameObject& plain = engine.CreateObject("Box");
  EXPECT_FALSE(plain.AddComponent<Animator>().isHuman());
}

struct BlendCase {
  float value;
  float degrees;
};

class Blend : public AnimFixture, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(Blend, OneParameterPlacesTheClipsAlongItsValue) {
  auto c = std::make_shared<AnimatorController>();
  c->AddFloat("Ran");
  // The thresholds are listed as 1, 0, 0.5 on purpose, so the blend cannot rely on list order. A
  // value of 0.25 lies halfway between 0 and 0.5, hence halfway between 0 and 20 degrees: 10.
  c->AddState("Run", Motion::Blend("Ran", {{1, Hold(HumanBodyBones::Spine, 80)},
                                           {0, Hold(HumanBodyBones::Spine, 0)},
                                           {0.5f, Hold(HumanBodyBones::Spine, 20)}}));
  Animator& a = AnimatorOn(Skeleton(), c);
  a.SetFloat("Ran", GetParam().value);
  Frames(1);
  EXPECT_NEAR(XDegrees(*a.GetBoneTransform(HumanBodyBones::Spine)), GetParam().degrees, 0.05f);
}

// Thresholds come in any order; between neighbours the rotation blends (nearly linearly
// for small angles), outside them the nearest clip plays alone.
INSTANTIATE_TEST_SUITE_P(Thresholds, Blend,
                         ::testing::Values(BlendCase{-1, 0}, BlendCase{0, 0}, BlendCase{0.25f, 10},
                                           BlendCase{0.5f, 20}, BlendCase{1, 80},
                                           BlendCase{3, 80}));

using Lifecycle = AnimFixture;

TEST_F(Lifecycle, ADisabledAnimatorDrivesNothingAndStartsOverWhenEnabledAgain) {
  struct Count : engine::StateMachineBehaviour {
    int enters = 0, updates = 0;
    void OnStateEnter(Animator&, const engine::AnimatorStateInfo&) override { ++enters; }
    void OnStateUpdate(Animator&, const engine::AnimatorStateInfo&) override { ++updates; }
  };
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("moving");
  int idle = c->AddState("Idle", Motion::Clip(Hold(HumanBodyBones::Spine, 30)));
  int run = c->AddState("Run", Motion::Clip(Hold(HumanBodyBones::Spine, 50)));
  // The counter sits on the idle state alone, so its enters tell how often the animator started
  // over in Idle.
  c->AddBehaviour<Count>(idle);
  c->AddTransition(idle, {run, {{engine::ConditionMode::If, "moving", 0}}, false, 1, 0});
  Animator& a = AnimatorOn(Skeleton(), c);
  a.SetBool("moving", true);
  Frames(3);
  ASSERT_EQ(a.GetCurrentAnimatorStateInfo().stateIndex, run);
  a.SetEnabled(false);
  engine::Transform* spine = a.GetBoneTransform(HumanBodyBones::Spine);
  // An angle that neither clip holds (30 and 50), so a single write by the animator would show.
  spine->SetLocalRotation(Quaternion::Euler(-15, 0, 0));
  Frames(5);
  EXPECT_NEAR(XDegrees(*spine), -15, 1e-3f) << "nothing writes the bones while disabled";
  EXPECT_EQ(system.animatorCount(), 0);

  a.SetEnabled(true);
  // Read before another frame runs: the reset does not wait for the next update. With "moving"
  // false again, the transition cannot fire and Idle stays current below.
  EXPECT_FALSE(a.GetBool("moving")) << "parameters are back at their defaults";
  Frames(2);
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo().stateIndex, idle);
  // One entry from the first start and one from the restart.
  EXPECT_EQ(a.GetBehaviour<Count>()->enters, 2);
  EXPECT_NEAR(XDegrees(*spine), 30, 1e-3f);
}

TEST_F(Lifecycle, KeepingTheStateOnDisableResumesWhereItWas) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("moving");
  int idle = c->AddState("Idle", {});
  int run = c->AddState("Run", {});
  c->AddTransition(idle, {run, {{engine::ConditionMode::If, "moving", 0}}, false, 1, 0});
  Animator& a = AnimatorOn(Skeleton(), c);
  // Must be set before the animator is disabled. Without it, "moving" would fall back to false and
  // the state to Idle, as in the test above.
  a.keepAnimatorStateOnDisable = true;
  a.SetBool("moving", true);
  Frames(3);
  a.SetEnabled(false);
  a.SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(a.GetBool("moving"));
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo().stateIndex, run);
}

TEST_F(Lifecycle, ReEnabledItBlendsFromThePoseTheBonesHold) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Stand", Motion::Clip(Hold(HumanBodyBones::Spine, 0)));
  Animator& a = AnimatorOn(Skeleton(), c);
  // The blend takes half a second. The checks fall after 1, 15 and 31 frames: still near the 60
  // degrees set by hand, partly down, and finally at the clip's 0.
  a.enableBlendTime = 0.5f;
  Frames(2);
  a.SetEnabled(false);
  engine::Transform* spine = a.GetBoneTransform(HumanBodyBones::Spine);
  spine->SetLocalRotation(Quaternion::Euler(60, 0, 0));  // as a ragdoll left it
  a.SetEnabled(true);
  Frames(1);
  float first = XDegrees(*spine);
  EXPECT_GT(first, 50);
  Frames(14);
  EXPECT_LT(XDegrees(*spine), first);
  EXPECT_GT(XDegrees(*spine), 1);
  Frames(16);
  EXPECT_NEAR(XDegrees(*spine), 0, 1e-3f);
}

TEST_F(Lifecycle, ABehaviourMaySwitchItsAnimatorOff) {
  struct Stopper : engine::StateMachineBehaviour {
    int updates = 0;
    void OnStateUpdate(Animator& a, const engine::AnimatorStateInfo&) override {
      ++updates;
      // Switches the animator off from inside its own update callback, while the frame is still
      // being worked through.
      a.SetEnabled(false);
    }
  };
  auto c = std::make_shared<AnimatorController>();
  // The default is true and the test sets false, so reading true at the end can only come from the
  // reset.
  c->AddBool("flag", true);
  int s = c->AddState("S", {});
  c->AddBehaviour<Stopper>(s);
  Animator& a = AnimatorOn(Skeleton(), c);
  a.SetBool("flag", false);
  Frames(4);
  EXPECT_FALSE(a.enabled());
  // Four frames ran, yet the first update ended the rest.
  EXPECT_EQ(a.GetBehaviour<Stopper>()->updates, 1);
  EXPECT_TRUE(a.GetBool("flag")) << "reset once the frame's work was done";
}

TEST_F(Lifecycle, DestroyedAnimatorsLeaveTheSystem) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("S", {});
  engine::GameObject& root = Skeleton();
  AnimatorOn(root, c);
  // Both animators share one controller, so the count must follow the animators and not the
  // controllers.
  AnimatorOn(Skeleton("other"), c);
  Frames(1);
  EXPECT_EQ(system.animatorCount(), 2);
  engine.Destroy(root);
  Frames(2);
  EXPECT_EQ(system.animatorCount(), 1);
}

using Clip = AnimFixture;

TEST_F(Clip, LoopsWrapHeldClipsStopAndKeysOutOfOrderAreDropped) {
  auto key = [](float degrees) {
    engine::HumanPose p;
    p[HumanBodyBones::Spine] = Quaternion::Euler(degrees, 0, 0);
    return p;
  };
  // A rotation about X by d degrees has x = sin(d/2) and w = cos(d/2), so twice the arctangent
  // gives d back, sign included.
  auto angle = [](const engine::HumanPose& p) {
    Quaternion q = p[HumanBodyBones::Spine];
    return 2 * std::atan2(q.x, q.w) * engine::kRad2Deg;
  };
  engine::AnimationClip loop("loop", true), once("once", false);
  for (engine::AnimationClip* c : {&loop, &once}) {
    c->AddKey(0, key(0));
    c->AddKey(1, key(20));
    c->AddKey(2, key(0));
  }
  // The last key is at 2, so a key at 1.5 is refused with a log line and the count stays at 3.
  once.AddKey(1.5f, key(90));
  EXPECT_EQ(once.keys().size(), 3u);
  EXPECT_TRUE(Logged("not after the last one"));
  EXPECT_NEAR(angle(loop.Sample(0.5f)), 10, 0.05f);
  // The loop is 2 long: 2.5 wraps to 0.5, halfway up to 20 degrees, and -1 wraps to 1, the peak.
  // The held clip stays on its last key, 0 degrees, at 2.5.
  EXPECT_NEAR(angle(loop.Sample(2.5f)), 10, 0.05f);
  EXPECT_NEAR(angle(loop.Sample(-1.0f)), 20, 0.05f);
  EXPECT_NEAR(angle(once.Sample(2.5f)), 0, 0.05f);
  EXPECT_NEAR(angle(once.Sample(1.0f)), 20, 0.05f);
}

TEST_F(Clip, EveryHumanoidClipIsAFiniteRotationAtEveryKey) {
  namespace clips = engine::clips;
  std::vector<engine::ClipPtr> all = {clips::Jog(), clips::Run(), clips::ReadyStance()};
  for (int i = 0; i < clips::kIdleCount; ++i)
    all.push_back(clips::Idle(i));
  for (int i = 0; i < clips::kPoseCount; ++i)
    all.push_back(clips::Pose(i));
  for (int i = 0; i < clips::kDanceCount; ++i)
    all.push_back(clips::Dance(i));
  for (int i = 0; i < clips::kWinDanceCount; ++i)
    all.push_back(clips::WinDance(i));
  for (const auto& clip : all) {
    ASSERT_GT(clip->length(), 0) << clip->name();
    for (const auto& k : clip->keys()) {
      for (const Quaternion& q : k.pose.rotations) {
        // A rotation must have length 1. A NaN fails this check too, since comparisons with NaN
        // are false.
        float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        ASSERT_NEAR(n, 1, 1e-4f) << clip->name();
      }
      ASSERT_LT(k.pose.hipsOffset.magnitude(), 0.5f) << clip->name();
    }
  }
  EXPECT_FLOAT_EQ(clips::Jog()->length(), clips::Run()->length()) << "they blend in step";
  // An index past the last variant yields the very clip of variant 0, and the log names the bad
  // index.
  EXPECT_EQ(clips::Dance(99), clips::Dance(0));
  EXPECT_TRUE(Logged("no variant 99"));
}

}  // namespace
}  // namespace animtest
