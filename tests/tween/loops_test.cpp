/*
 * Runs looping, chained and rotating tweens in fixed 1/60 s steps and checks their values and end
 * frames. Two parameterised suites feed tables of cases to one body each; the other tests set up
 * their tweens directly on the fixture's object and transform. Getters, setters and many callbacks
 * capture the test's locals by reference, so those locals must outlive the frames that use them.
 * Expected frames are seconds times 60, so the tables hold only for the fixture's step length.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tween/tween_fixture.hpp"

namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::tween::Ease;
using engine::tween::LoopType;
using tweentest::TweenFixture;

struct Sample {
  int frame;
  float value;
};
struct LoopCase {
  const char* name;
  LoopType type;
  // Frames must rise from sample to sample, because the test only runs forward by the difference
  // to the next one.
  std::vector<Sample> samples;  // a linear 0 -> 10 tween of 0.5 s, endless
};

class EndlessLoops : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(EndlessLoops, ValueFollowsTheCycle) {
  const LoopCase& c = GetParam();
  float value = 0;
  bool completed = false;
  engine::tween::Float(
      object, [&] { return value; }, [&](float v) { value = v; }, 10.0f, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(-1, c.type)
      .OnComplete([&] { completed = true; });
  for (const Sample& s : c.samples) {
    // Turns an absolute frame into a step count: after the sample at frame 15, the one at 29 runs
    // 14 more.
    Frames(s.frame - static_cast<int>(frame()));
    EXPECT_NEAR(value, s.value, 1e-3f) << c.name << " at frame " << s.frame;
  }
  EXPECT_FALSE(completed);
}

// One cycle is 30 frames. Restart reads 0 at frame 30, not 10, because the boundary already
// belongs to the next cycle; frame 29 gives 10 * 29/30 = 9.6667. Yoyo turns round there instead,
// so 30 reads 10 and 60 reads 0. Frame 6045 is 201.5 cycles, halfway down an odd one, hence 5.
INSTANTIATE_TEST_SUITE_P(
    Types, EndlessLoops,
    ::testing::Values(LoopCase{"restart",
                               LoopType::Restart,
                               {{15, 5}, {29, 9.6667f}, {30, 0}, {45, 5}, {75, 5}, {6015, 5}}},
                      LoopCase{
                          "yoyo",
                          LoopType::Yoyo,
                          {{15, 5}, {30, 10}, {45, 5}, {60, 0}, {75, 5}, {90, 10}, {6045, 5}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FiniteCase {
  LoopType type;
  int loops;
  int64_t endFrame;
  float endValue;
};

class FiniteLoops : public TweenFixture, public ::testing::WithParamInterface<FiniteCase> {};

TEST_P(FiniteLoops, CompleteOnceAfterTheLastCycle) {
  const FiniteCase c = GetParam();
  float value = 0;
  std::vector<int64_t> completions;
  engine::tween::Float(
      object, [&] { return value; }, [&](float v) { value = v; }, 10.0f, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(c.loops, c.type)
      .OnComplete([&] { completions.push_back(frame()); });
  // The 30 extra frames are one more whole cycle, so a tween that kept looping or completed twice
  // would fail the size check.
  Frames(static_cast<int>(c.endFrame) + 30);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0], c.endFrame);
  EXPECT_EQ(value, c.endValue);
}

// The loop count is the total number of plays: 2 * 30 = 60 frames. Yoyo ends at 0 after an even
// count and at 10 after an odd one. A count of 0 still plays once.
INSTANTIATE_TEST_SUITE_P(Counts, FiniteLoops,
                         ::testing::Values(FiniteCase{LoopType::Restart, 2, 60, 10},
                                           FiniteCase{LoopType::Yoyo, 2, 60, 0},
                                           FiniteCase{LoopType::Yoyo, 3, 90, 10},
                                           FiniteCase{LoopType::Restart, 0, 30, 10}));

// The glow's turn: 0 -> 360 degrees about z in 10 s, linear, without end.
TEST_F(TweenFixture, EulerTweenMakesFullTurnsThroughEveryAngle) {
  engine::tween::RotateLocalEuler(transform, {0, 0, 360}, 10.0f).SetEase(Ease::Linear).SetLoops(-1);
  // Measures the turn away from identity, so a whole number of turns reads as 0.
  auto angle = [&] { return Quaternion::Angle(transform.localRotation(), Quaternion::identity()); };
  Frames(150);  // 2.5 s
  EXPECT_NEAR(transform.localEulerAngles().z, 90.0f, 1e-2f);
  Frames(150);
  EXPECT_NEAR(transform.localEulerAngles().z, 180.0f, 1e-2f);
  EXPECT_NEAR(angle(), 180.0f, 1e-2f);
  Frames(150);
  EXPECT_NEAR(transform.localEulerAngles().z, 270.0f, 1e-2f);
  // The first 150 frames finish the turn at frame 600; the other 60000 add 100 turns of 600
  // frames.
  Frames(150 + 60000);  // a thousand turns later it is still on the beat
  EXPECT_NEAR(angle(), 0.0f, 0.05f);
  Frames(150);
  EXPECT_NEAR(transform.localEulerAngles().z, 90.0f, 1e-2f);
}

// A quaternion tween to the same orientation takes the shortest way: it stays put.
TEST_F(TweenFixture, QuaternionTweenTakesTheShortestWay) {
  engine::tween::Rotate(transform, Quaternion::Euler(0, 0, 360), 1.0f).SetEase(Ease::Linear);
  // Given as Euler angles, the full turn is really made, so the halfway point is 180 degrees.
  engine::tween::RotateEuler(engine.CreateObject("Turner").transform(), {0, 360, 0}, 1.0f)
      .SetEase(Ease::Linear);
  Frames(30);
  EXPECT_NEAR(Quaternion::Angle(transform.rotation(), Quaternion::identity()), 0.0f, 0.05f);
  EXPECT_NEAR(engine.Find("Turner")->transform().eulerAngles().y, 180.0f, 1e-2f);

  // The first rotation still has 30 frames to run on this transform. The 45 degrees expected at
  // frame 60 require this later tween's value to be the one that stands.
  engine::tween::Rotate(transform, Quaternion::Euler(0, 90, 0), 1.0f).SetEase(Ease::Linear);
  Frames(30);
  EXPECT_NEAR(transform.eulerAngles().y, 45.0f, 1e-2f);
  Frames(30);
  EXPECT_NEAR(Quaternion::Angle(transform.rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.05f);
}

// Chains: the next tween starts from the previous one's end, timed from its due moment.
TEST_F(TweenFixture, CompletionStartsTheNextTweenExactlyWhenTheFirstEnds) {
  std::vector<int64_t> ends;
  engine::tween::MoveLocal(transform, {10, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
    ends.push_back(frame());
    engine::tween::MoveLocal(transform, {20, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
      ends.push_back(frame());
    });
  });
  Frames(30);
  EXPECT_EQ(transform.localPosition().x, 10.0f);
  Frames(15);
  EXPECT_NEAR(transform.localPosition().x, 15.0f, 1e-4f);
  Frames(15);
  EXPECT_EQ(ends, (std::vector<int64_t>{30, 60}));
  EXPECT_EQ(transform.localPosition().x, 20.0f);
}

TEST_F(TweenFixture, ChainOffTheFrameGridDoesNotDrift) {
  int64_t secondEnd = -1;
  // 0.31 s is 18.6 frames, noticed at frame 19. Counting the second tween's 17.4 frames from there
  // would end it at 37 instead of 36.
  engine::tween::Scale(transform, 2.0f, 0.31f).OnComplete([&] {
    engine::tween::Scale(transform, 1.0f, 0.29f).OnComplete([&] { secondEnd = frame(); });
  });
  Frames(40);
  EXPECT_EQ(secondEnd, 36);  // 0.6 s, though the first ended at frame 19 (0.3167 s)
}

// An arrow bobbing up and down for ever, each leg started by the previous one's end.
class Bob : public engine::Component {
 public:
  std::vector<int64_t> legs;
  void Start() override { Leg(true); }
  void Leg(bool up) {
    // The callback copies the direction because it runs 24 frames after this call has returned.
    engine::tween::Move(transform(), up ? Vector3{0, 1, 0} : Vector3{0, 0, 0}, 0.4f)
        .OnComplete([this, up] {
          legs.push_back(time().frameCount);
          Leg(!up);
        });
  }
};

TEST_F(TweenFixture, RecursiveChainKeepsItsPeriod) {
  auto& bob = object.AddComponent<Bob>();
  // Legs end at 1 + 24 k, so the 199th ends at 4777 and the next would need frame 4801, one past
  // this run.
  Frames(60 * 80);
  ASSERT_EQ(bob.legs.size(), 199u);  // started at frame 1: legs end at 1 + 24 k
  for (size_t k = 0; k < bob.legs.size(); ++k)
    EXPECT_EQ(bob.legs[k], 1 + 24 * static_cast<int64_t>(k + 1)) << k;
  // Only the unfinished 200th leg is left; completed legs must not pile up in the system.
  EXPECT_EQ(system.playingCount(), 1u);
}

}  // namespace
