/*
 * Pins down when a tween's clock starts and at which frame it ends, for tweens begun between
 * frames, in an update, from a routine, after a delay or on unscaled time. Tests run a counted
 * number of frames, then compare the value and the frame recorded by the completion callback.
 * Further tests cover the start values set by From, rejected input and an engine that has no tween
 * system. A recorded frame of -1 means the callback has not run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "json/log_capture.hpp"
#include "tween/tween_fixture.hpp"

namespace {

using engine::Vector3;
using engine::tween::Ease;
using tweentest::TweenFixture;

class TimingTest : public TweenFixture {};

TEST_F(TimingTest, OneSecondTweenEndsExactlyOnTheSixtiethFrame) {
  int64_t doneAt = -1;
  Vector3 seen;
  engine::tween::Move(transform, {10, -4, 2}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
    doneAt = frame();
    seen = transform.position();
  });

  Frames(30);
  EXPECT_NEAR(transform.position().x, 5.0f, 1e-5f);
  EXPECT_NEAR(transform.position().y, -2.0f, 1e-5f);
  // Stops at frame 59, one short of the end, to show that the tween does not finish early.
  Frames(29);
  EXPECT_EQ(doneAt, -1);
  EXPECT_LT(transform.position().x, 10.0f);
  Frames(1);
  EXPECT_EQ(doneAt, 60);
  EXPECT_EQ(seen, (Vector3{10, -4, 2}));  // final value written before the callback
  EXPECT_EQ(transform.position(), (Vector3{10, -4, 2}));
  EXPECT_EQ(system.playingCount(), 0u);
}

TEST_F(TimingTest, DefaultEaseIsQuadraticOut) {
  engine::tween::MoveLocal(transform, {8, 0, 0}, 1.0f);
  Frames(30);
  EXPECT_NEAR(transform.localPosition().x, 6.0f, 1e-5f);  // 8 * 0.75
  // Starts at frame 30 while the move is still playing; the two tweens write different properties
  // and do not disturb each other.
  engine::tween::Scale(transform, 3.0f, 1.0f).SetEase(Ease::InQuad);
  Frames(30);
  EXPECT_NEAR(transform.localScale().x, 1.5f, 1e-5f);  // 1 + 2 * 0.25
}

struct Case {
  float duration;
  int startAfterFrames;
  // The start frame plus the duration in frames, rounded up to a whole frame.
  int64_t endFrame;
};

class TimingGrid : public TweenFixture, public ::testing::WithParamInterface<Case> {};

// A tween started between frames counts from that moment; it ends at the first frame
// whose time reaches its end, late in a run as well as early.
TEST_P(TimingGrid, EndsAtTheFirstFrameReachingItsDuration) {
  const Case c = GetParam();
  Frames(c.startAfterFrames);
  float value = 0;
  int64_t doneAt = -1;
  engine::tween::Float(
      object, [&] { return value; }, [&](float v) { value = v; }, 7.5f, c.duration)
      .OnComplete([&] { doneAt = frame(); });
  // The limit of five frames past the expected end makes a tween that never completes fail the
  // checks below instead of hanging the test.
  while (doneAt < 0 && frame() < c.endFrame + 5)
    Frames(1);
  EXPECT_EQ(doneAt, c.endFrame);
  EXPECT_EQ(value, 7.5f);
}

// 0.3 s is 18 frames, so a start after frame 7 ends at 25; 0.31 s is 18.6 frames and rounds up to
// 19. Frame 216000 is one hour in, where accumulated rounding could shift the end by a frame. A
// zero duration does not complete on creation but in the next frame, 5.
INSTANTIATE_TEST_SUITE_P(Durations, TimingGrid,
                         ::testing::Values(Case{0.3f, 0, 18}, Case{0.3f, 7, 25}, Case{0.25f, 0, 15},
                                           Case{0.31f, 0, 19}, Case{0.8f, 3, 51}, Case{1.2f, 0, 72},
                                           Case{0.5f, 216000, 216030}, Case{0.0f, 4, 5}));

// A component that starts a tween from its Update: it begins at that frame's time, so
// it does not move in its own frame and a 0.3 s tween ends 18 frames later.
class StartsInUpdate : public engine::Component {
 public:
  int64_t startFrame = 5;
  int64_t doneAt = -1;
  std::vector<float> xs;
  void Update() override {
    if (time().frameCount == startFrame) {
      engine::tween::Move(transform(), {3, 0, 0}, 0.3f).OnComplete([this] {
        doneAt = time().frameCount;
      });
    }
  }
  // Adds one entry per frame from frame 1, so xs[i] is the position late in frame i + 1. The
  // tween's write for a frame has to come before this, or xs[22] would not yet hold the end value.
  void LateUpdate() override { xs.push_back(transform().position().x); }
};

TEST_F(TimingTest, TweenStartedInUpdateEndsEighteenFramesLater) {
  auto& c = object.AddComponent<StartsInUpdate>();
  Frames(30);
  EXPECT_EQ(c.doneAt, 23);
  EXPECT_EQ(c.xs[4], 0.0f);  // frame 5: started, not moved yet
  EXPECT_GT(c.xs[5], 0.0f);
  EXPECT_EQ(c.xs[22], 3.0f);
}

// A routine whose wait ends between frames starts a tween at its due moment.
class StartsFromRoutine : public engine::Component {
 public:
  int64_t doneAt = -1;
  void Start() override { StartCoroutine(Run()); }
  engine::Routine Run() {
    co_await engine::WaitForSeconds(0.31f);
    // The wait is due at 1/60 + 0.31 s, which is frame 19.6, though the routine resumes in frame
    // 20. Adding 17.4 frames to 19.6 gives 37. The callback holds only the component pointer, so
    // it does not depend on the routine, which has finished by then.
    engine::tween::MoveY(transform(), 1.0f, 0.29f).OnComplete([this] {
      doneAt = time().frameCount;
    });
  }
};

TEST_F(TimingTest, TweenStartedByARoutineCountsFromTheWaitsDueMoment) {
  auto& c = object.AddComponent<StartsFromRoutine>();
  Frames(40);
  // Started at frame 1: 1/60 + 0.31 + 0.29 s is frame 37; timed from the frame that
  // noticed the wait (frame 20) it would end at frame 38.
  EXPECT_EQ(c.doneAt, 37);
  EXPECT_EQ(transform.position().y, 1.0f);
}

TEST_F(TimingTest, DelayHoldsTheValueAndTheStartIsReadWhenTheDelayEnds) {
  float value = 0;
  int64_t doneAt = -1;
  engine::tween::Float(
      object, [&] { return value; }, [&](float v) { value = v; }, 10.0f, 0.5f)
      .SetEase(Ease::Linear)
      .SetDelay(0.5f)
      .OnComplete([&] { doneAt = frame(); });
  Frames(15);
  EXPECT_EQ(value, 0.0f);
  // The delay lasts until frame 30, so this must survive 15 more waiting frames without being
  // overwritten. At frame 45 the tween is halfway from 4 to 10, which is 7; a start read at
  // creation would give 5.
  value = 4;  // changed while waiting: the tween starts from here
  Frames(30);
  EXPECT_NEAR(value, 7.0f, 1e-4f);
  Frames(15);
  EXPECT_EQ(doneAt, 60);
  EXPECT_EQ(value, 10.0f);
}

TEST_F(TimingTest, UnscaledTweenPlaysWhileGameTimeIsStopped) {
  float scaled = 0, unscaled = 0;
  engine::tween::Float(
      object, [&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f);
  engine::tween::Float(
      object, [&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 0.5f)
      .SetUpdate(true);
  // Stops game time before the first frame, so the scaled tween keeps its full 0.5 s and needs all
  // 30 frames after time resumes.
  engine.time().timeScale = 0;
  Frames(30);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_EQ(unscaled, 1.0f);
  engine.time().timeScale = 1;
  Frames(30);
  EXPECT_EQ(scaled, 1.0f);
}

TEST_F(TimingTest, FromJumpsToTheGivenValueAtOnceAndEndsAtTheCurrent) {
  // Has to come before From, which takes the current scale as the end value and the 0.4 given to
  // Scale as the start.
  transform.SetLocalScale(Vector3::one());
  engine::tween::Scale(transform, 0.4f, 0.8f).From();
  EXPECT_EQ(transform.localScale(), (Vector3{0.4f, 0.4f, 0.4f}));  // before any frame
  Frames(47);
  EXPECT_LT(transform.localScale().x, 1.0f);
  Frames(1);
  EXPECT_EQ(transform.localScale(), Vector3::one());
}

TEST_F(TimingTest, FromValueStartsThereAndEndsAtTheTarget) {
  transform.SetPosition({1, 1, 1});
  // The position {1, 1, 1} plays no part here: y runs from 0 to 0, where a start from the current
  // position would give 0.5 halfway.
  engine::tween::Move(transform, {2, 0, 0}, 0.5f).SetEase(Ease::Linear).From(Vector3{0, 0, 0});
  EXPECT_EQ(transform.position(), Vector3::zero());
  Frames(15);
  EXPECT_NEAR(transform.position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(transform.position().y, 0.0f, 1e-6f);
  Frames(15);
  EXPECT_EQ(transform.position(), (Vector3{2, 0, 0}));
}

TEST_F(TimingTest, BadInputIsLoggedAndHandledSafely) {
  LogCapture log;
  float value = 0;
  int64_t doneAt = -1;
  // The negative duration acts as zero and the NaN delay as none, so the tween completes in frame
  // 1. The vector does not fit a float tween and is ignored. Each bad value logs one line, in call
  // order.
  auto t = engine::tween::Float(
      object, [&] { return value; }, [&](float v) { value = v; }, 2.0f, -1.0f);
  t.SetDelay(NAN).From(Vector3{1, 2, 3}).OnComplete([&] { doneAt = frame(); });
  EXPECT_EQ(value, 0.0f);  // the mismatched From value was not written
  Frames(1);
  EXPECT_EQ(doneAt, 1);
  EXPECT_EQ(value, 2.0f);
  ASSERT_EQ(log.lines.size(), 3u);
  EXPECT_NE(log.lines[0].find("bad duration"), std::string::npos);
  EXPECT_NE(log.lines[1].find("bad delay"), std::string::npos);
  EXPECT_NE(log.lines[2].find("wrong kind"), std::string::npos);
}

// Uses a plain engine instead of the fixture, which installs the system. Creation logs once; the
// calls chained on the empty handle do nothing and add no lines.
TEST(TweenWithoutSystem, LogsAndReturnsAnEmptyHandle) {
  LogCapture log;
  engine::Engine engine;
  auto& object = engine.CreateObject("Lonely");
  bool called = false;
  auto t = engine::tween::Move(object.transform(), {1, 0, 0}, 0.1f)
               .SetEase(Ease::Linear)
               .OnComplete([&] { called = true; });
  EXPECT_FALSE(t.IsActive());
  // Even with true, killing an empty handle must not run the completion callback.
  t.Kill(true);
  // Ten frames outlast the 0.1 s duration, which is six.
  for (int i = 0; i < 10; ++i)
    engine.RunFrame(tweentest::kFrame);
  EXPECT_FALSE(called);
  EXPECT_EQ(object.transform().position(), Vector3::zero());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("no tween system"), std::string::npos);
}

}  // namespace
