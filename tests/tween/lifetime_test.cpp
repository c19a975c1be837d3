/*
 * Checks when tweens stop: killed by object or by handle, completed early, or ended because their
 * object, component or scene went away. Tests start tweens, step the engine with Frames at 60
 * frames a second, then look at the written values, the completion callbacks and the system's
 * playing count. Durations turn into frame counts, so many expectations rest on the frame in which
 * a tween ends. Handles can outlive their tweens and must then do nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "json/log_capture.hpp"
#include "tween/tween_fixture.hpp"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::tween::Ease;
using tweentest::TweenFixture;

class LifetimeTest : public TweenFixture {
 protected:
  engine::GameObject& other = engine.CreateObject("Other");
};

TEST_F(LifetimeTest, KillAllStopsOnlyThatObjectsTweensWhereTheyAre) {
  std::vector<const char*> done;
  engine::tween::Move(transform, {6, 0, 0}, 1.0f).OnComplete([&] { done.push_back("move"); });
  engine::tween::Scale(transform, 2.0f, 1.0f).OnComplete([&] { done.push_back("scale"); });
  engine::tween::Move(other.transform(), {6, 0, 0}, 1.0f).OnComplete([&] {
    done.push_back("other");
  });
  Frames(30);
  // Half a second in, the values are neither start nor end, so a jump to either would show.
  const Vector3 position = transform.position();
  const Vector3 scale = transform.localScale();
  EXPECT_TRUE(engine::tween::IsTweening(object));

  EXPECT_EQ(engine::tween::KillAll(object), 2);
  EXPECT_FALSE(engine::tween::IsTweening(object));
  Frames(60);
  EXPECT_EQ(transform.position(), position);
  EXPECT_EQ(transform.localScale(), scale);
  // A plain kill runs no completion callback; the other object's tween played its full second.
  EXPECT_EQ(done, (std::vector<const char*>{"other"}));
  EXPECT_EQ(other.transform().position(), (Vector3{6, 0, 0}));
}

TEST_F(LifetimeTest, KillAllCompletingWritesEndsAndRunsCallbacksNow) {
  std::vector<const char*> done;
  engine::tween::Move(transform, {6, 0, 0}, 1.0f).OnComplete([&] {
    done.push_back("move");
    // A tween started by a completion keeps playing.
    engine::tween::Move(transform, {0, 0, 0}, 0.5f).SetEase(Ease::Linear);
  });
  // This one loops without end, yet completing it still leaves the scale at its target of 2.
  engine::tween::Scale(transform, 2.0f, 1.0f).SetLoops(-1).OnComplete([&] {
    done.push_back("scale");
  });
  Frames(10);
  // Two, not three: the tween started inside the move's callback is neither counted nor killed.
  EXPECT_EQ(engine::tween::KillAll(object, true), 2);
  EXPECT_EQ(done, (std::vector<const char*>{"move", "scale"}));
  EXPECT_EQ(transform.localScale(), (Vector3{2, 2, 2}));
  EXPECT_EQ(transform.position(), (Vector3{6, 0, 0}));
  Frames(15);
  // 15 frames are half of its 0.5 s, on a straight line from 6 to 0.
  EXPECT_NEAR(transform.position().x, 3.0f, 1e-4f);
  EXPECT_EQ(system.playingCount(), 1u);
}

// A cell pop: stop what the cell is doing, then start over from a set value.
TEST_F(LifetimeTest, TweenStartedRightAfterKillAllPlays) {
  engine::tween::Scale(transform, 1.1f, 0.1f).OnComplete([&] {
    engine::tween::Scale(transform, 1.0f, 0.1f);
  });
  // Killed at half its time, so the chained settle to 1.0 does not start.
  Frames(3);
  engine::tween::KillAll(object);
  transform.SetLocalScale({0.5f, 0.5f, 0.5f});
  engine::tween::Scale(transform, 1.1f, 0.12f).OnComplete([&] {
    engine::tween::Scale(transform, 1.0f, 0.08f);
  });
  Frames(7);  // 0.12 s is 7.2 frames
  EXPECT_LT(transform.localScale().x, 1.1f);
  Frames(1);
  EXPECT_EQ(transform.localScale(), (Vector3{1.1f, 1.1f, 1.1f}));
  Frames(4);  // the settle counts from 0.12 s: both end at 0.2 s
  // Frame 12 is at 0.2 s. Had the settle counted from frame 8, its 4.8 frames would have ended in
  // frame 13.
  EXPECT_EQ(transform.localScale(), Vector3::one());
}

TEST_F(LifetimeTest, HandleKillStopsOneTweenAndCompletedHandlesGoQuiet) {
  auto move = engine::tween::Move(transform, {6, 0, 0}, 1.0f);
  int scaleDone = 0;
  auto scale = engine::tween::Scale(transform, 2.0f, 0.2f).OnComplete([&] { ++scaleDone; });
  Frames(6);
  move.Kill();
  EXPECT_FALSE(move.IsActive());
  EXPECT_TRUE(scale.IsActive());
  Frames(10);
  EXPECT_FALSE(scale.IsActive());
  EXPECT_EQ(scaleDone, 1);
  // Stale handles: the tweens are gone and their slots may be reused.
  engine::tween::Move(transform, {1, 1, 1}, 1.0f);
  // If a handle matched by slot alone, these calls could complete or kill the new move; the
  // playing count of 1 shows that they do not.
  scale.Complete();
  move.SetEase(Ease::Linear).SetLoops(3).Kill(true);
  EXPECT_EQ(scaleDone, 1);
  EXPECT_EQ(system.playingCount(), 1u);
}

// Writes through a setter are counted, so a write after destruction shows.
class DestroyedMidway : public TweenFixture {
 protected:
  int writes = 0;
  bool completed = false;
};

TEST_F(DestroyedMidway, TweensOfADestroyedObjectStopSilently) {
  // The getter stays at 0 and the setter stores nothing; it just counts calls.
  engine::tween::Float(
      object, [] { return 0.0f; }, [&](float) { ++writes; }, 1.0f, 1.0f)
      .OnComplete([&] { completed = true; });
  auto move = engine::tween::Move(transform, {5, 5, 5}, 1.0f).OnComplete([&] { completed = true; });
  Frames(20);
  const int before = writes;
  engine.Destroy(object);
  Frames(60);  // freed at the end of the first; nothing may touch it after
  EXPECT_EQ(writes, before);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(system.playingCount(), 0u);
  // Even a completing kill must not run the callback once the object is gone.
  move.Kill(true);
  EXPECT_FALSE(completed);
}

class DestroysItself : public engine::Component {
 public:
  void Update() override {
    // Update runs before the tweens are stepped, so the object is already marked when their turn
    // comes in this frame.
    if (time().frameCount == 10) engine().Destroy(gameObject());
  }
};

TEST_F(DestroyedMidway, ObjectMarkedForDestructionThisFrameIsNotWritten) {
  object.AddComponent<DestroysItself>();
  engine::tween::Float(
      object, [] { return 0.0f; }, [&](float) { ++writes; }, 1.0f, 1.0f)
      .OnComplete([&] { completed = true; });
  Frames(30);
  // Frames 1 to 9 write; in the tenth the object is already marked.
  EXPECT_EQ(writes, 9);
  EXPECT_FALSE(completed);
}

TEST_F(DestroyedMidway, CompletionThatDestroysItsObjectEndsTheOtherTweens) {
  // Flying cash: the first landing destroys the object another tween still moves.
  engine::tween::Move(transform, {1, 0, 0}, 0.3f).OnComplete([&] { engine.Destroy(object); });
  // Started after the move, which the write count below relies on; left alone, its 0.6 s would
  // last to frame 36.
  engine::tween::Float(
      object, [] { return 0.0f; }, [&](float) { ++writes; }, 1.0f, 0.6f)
      .OnComplete([&] { completed = true; });
  Frames(60);
  EXPECT_EQ(writes, 17);  // frames 1..17; at 18 the move completes first and destroys
  EXPECT_FALSE(completed);
}

// A UI part that can be faded, filled and moved by its anchor.
class Panel : public engine::Component,
              public engine::tween::Fadeable,
              public engine::tween::Fillable,
              public engine::tween::Anchored {
 public:
  float opacity = 1, fill = 0;
  Vector2 anchored;
  float GetOpacity() const override { return opacity; }
  void SetOpacity(float v) override { opacity = v; }
  float GetFillAmount() const override { return fill; }
  void SetFillAmount(float v) override { fill = v; }
  Vector2 GetAnchoredPosition() const override { return anchored; }
  void SetAnchoredPosition(Vector2 p) override { anchored = p; }
};

TEST_F(LifetimeTest, UiInterfacesTweenAndEndWithTheirComponent) {
  auto& panel = object.AddComponent<Panel>();
  // Without From the fade would run from the current 1 to 1 and show nothing.
  engine::tween::Fade(panel, 1.0f, 0.5f).From(0.0f);
  EXPECT_EQ(panel.opacity, 0.0f);  // transparency set at once
  engine::tween::Fill(panel, 0.95f, 1.0f).SetEase(Ease::Linear);
  engine::tween::MoveAnchored(panel, {0, 150}, 0.8f);
  Frames(30);
  EXPECT_EQ(panel.opacity, 1.0f);
  EXPECT_NEAR(panel.fill, 0.475f, 1e-5f);
  // 0.8 s is 48 frames and the default ease is quadratic out: 150 * (1 - 0.375 * 0.375) is about
  // 128.9.
  EXPECT_NEAR(panel.anchored.y, 150 * (1 - (1 - 30 / 48.0f) * (1 - 30 / 48.0f)), 1e-3f);
  engine::tween::Move(transform, {1, 0, 0}, 1.0f);

  // The fill and the anchored move are unfinished here and end with the panel.
  engine.Destroy(panel);  // the object lives on, and so does its transform tween
  Frames(61);
  EXPECT_EQ(transform.position(), (Vector3{1, 0, 0}));
  EXPECT_EQ(system.playingCount(), 0u);
}

class NotAComponent : public engine::tween::Fadeable {
 public:
  float GetOpacity() const override { return 1; }
  void SetOpacity(float) override {}
};

// Tweens on these interfaces end with their component, and a target that is none has no such
// lifetime: the call logs one line and returns an inactive handle.
TEST_F(LifetimeTest, UiTargetThatIsNoComponentIsRefused) {
  LogCapture log;
  NotAComponent loose;
  EXPECT_FALSE(engine::tween::Fade(loose, 0.0f, 1.0f).IsActive());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("not a component"), std::string::npos);
}

TEST_F(LifetimeTest, TweenOfNoObjectEndsWithTheScene) {
  engine.scenes().Register("Next", [](engine::Engine&) {});
  float value = 0;
  // Bound to the engine rather than to an object, so the scene load is what ends it.
  auto free = engine::tween::To(
      engine, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
  engine.DontDestroyOnLoad(other);
  auto kept = engine::tween::Move(other.transform(), {1, 0, 0}, 1.0f);
  Frames(10);
  engine.LoadSceneNow("Next");
  const float at = value;
  Frames(60);
  EXPECT_FALSE(free.IsActive());
  EXPECT_FALSE(kept.IsActive());  // completed, not cut short by the load
  // Another 60 frames would have carried the value to 1 had the tween lived.
  EXPECT_EQ(value, at);
  EXPECT_EQ(other.transform().position(), (Vector3{1, 0, 0}));
}

}  // namespace
