/*
 * Checks delayed calls by name, repeating calls and coroutines by running frames of 1/60 s and
 * comparing what happened with the times it was due. Small components record the scheduler's time
 * and the frame number as they are called, and the tests read those records afterwards. Chained
 * waits count from the moment the previous one was due, so that rounding up to whole frames does
 * not add up over a long run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace {

using engine::Engine;
using engine::Routine;

constexpr double kFrame = 1.0 / 60.0;

// First frame whose time reaches t.
int64_t FrameOf(double t) {
  // The small amount taken off keeps a product that lands a hair above a whole number from moving
  // to the next frame: 0.25 s gives 15, while 0.26 s gives 15.6 and so 16.
  return static_cast<int64_t>(std::ceil(t * 60.0 - 1e-6));
}

// The turn cycle's shape: a call at 3.0 s schedules one 3.3 s later, which schedules
// one 3.0 s later, each counted from the moment the previous one was due.
class Timeline : public engine::Component {
 public:
  struct Hit {
    std::string name;
    int64_t frame;
    double now;
  };
  std::vector<Hit> hits;

  void Start() override { Invoke("Paint", 3.0); }

 protected:
  // Names given to Invoke are looked up in kMethods, so a method missing from that table cannot be
  // reached by name.
  bool CallMethod(std::string_view n) override { return CallNamed(this, n, kMethods); }

 private:
  void Record(const char* name) {
    hits.push_back({name, time().frameCount, engine().scheduler().Now()});
  }
  void Paint() {
    Record("Paint");
    // Called from inside Paint, so the delay starts at Paint's due moment: 3.0 + 3.3 = 6.3 s after
    // Start.
    Invoke("Fall", 3.3);
  }
  void Fall() {
    Record("Fall");
    Invoke("Reset", 3.0);
  }
  void Reset() { Record("Reset"); }
  static constexpr engine::NamedMethod<Timeline> kMethods[] = {
      {"Paint", &Timeline::Paint}, {"Fall", &Timeline::Fall}, {"Reset", &Timeline::Reset}};
};

// Late in a long run the frame clock must still hit the same frames.
class TimelineTest : public ::testing::TestWithParam<int> {};

TEST_P(TimelineTest, ChainedCallsCountFromTheirDueMomentNotTheFrame) {
  Engine engine;
  const int framesBefore = GetParam();
  for (int i = 0; i < framesBefore; ++i)
    engine.RunFrame(kFrame);
  // Started on the frame after its creation, as a scene object is.
  Timeline& t = engine.CreateObject("t").AddComponent<Timeline>();
  // Ten seconds of frames, enough to pass the last call at 9.3 s.
  for (int i = 0; i < 60 * 10; ++i)
    engine.RunFrame(kFrame);
  ASSERT_EQ(t.hits.size(), 3u);
  // Start runs in the frame after those already run. With none before, that is 1/60 s, and Paint
  // falls due on frame 181.
  const double start = (framesBefore + 1) / 60.0;
  const double dues[] = {start + 3.0, start + 6.3, start + 9.3};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(t.hits[i].name);
    EXPECT_NEAR(t.hits[i].now, dues[i], 1e-6);
    EXPECT_EQ(t.hits[i].frame, FrameOf(dues[i]));
  }
}

// The second value is 216,000 frames, where errors from adding up frame times would have grown.
INSTANTIATE_TEST_SUITE_P(AtStartAndAfterAnHour, TimelineTest, ::testing::Values(0, 60 * 3600));

class Caller : public engine::Component {
 public:
  int pings = 0;
  void Ping() { ++pings; }

 protected:
  bool CallMethod(std::string_view n) override { return CallNamed(this, n, kMethods); }

 private:
  static constexpr engine::NamedMethod<Caller> kMethods[] = {{"Ping", &Caller::Ping}};
};

TEST(DelayedCallTest, ReachesTheNamedMethodAndCancelAllStopsEveryPendingCall) {
  Engine engine;
  Caller& c = engine.CreateObject("c").AddComponent<Caller>();
  c.Invoke("Ping", 0.1);
  c.Invoke("Ping", 0.2);
  c.Invoke("Nope", 0.1);  // unknown names are logged, not fatal
  EXPECT_TRUE(c.IsInvoking("Ping"));
  // Seven frames reach about 0.117 s, past the first call and short of the second, so one is still
  // pending when the calls are cancelled.
  for (int i = 0; i < 7; ++i)
    engine.RunFrame(kFrame);
  EXPECT_EQ(c.pings, 1);
  c.CancelInvoke();
  EXPECT_FALSE(c.IsInvoking());
  // Runs well past 0.2 s, when the cancelled call would have come.
  for (int i = 0; i < 60; ++i)
    engine.RunFrame(kFrame);
  EXPECT_EQ(c.pings, 1);
}

TEST(DelayedCallTest, RepeatingCallKeepsItsRateAndDiesWithItsObject) {
  Engine engine;
  engine::GameObject& o = engine.CreateObject("c");
  Caller& c = o.AddComponent<Caller>();
  c.InvokeRepeating("Ping", 0.5, 0.25);
  for (int i = 0; i < 60; ++i)
    engine.RunFrame(kFrame);  // 0.5, 0.75, 1.0
  // The calls are due on frames 30, 45 and 60, so the last falls on the very last frame run.
  EXPECT_EQ(c.pings, 3);
  engine.Destroy(o);
  engine.RunFrame(kFrame);
  // An empty queue shows that the repeating call was dropped, not merely skipped.
  EXPECT_EQ(engine.scheduler().pendingCount(), 0u);
}

class Waiter : public engine::Component {
 public:
  std::vector<double> wakes;
  std::vector<int64_t> frames;
  engine::RoutineHandle handle;
  bool finished = false;

  // Each wait adds one entry to both wakes and frames, so the same index in each belongs to the
  // same wait.
  Routine TenQuarterWaits() {
    for (int i = 0; i < 10; ++i) {
      co_await engine::WaitForSeconds(0.25);
      wakes.push_back(engine().scheduler().Now());
      frames.push_back(time().frameCount);
    }
    finished = true;
  }
  // Has no end of its own, so it stops only when the engine stops it.
  Routine Forever() {
    while (true) {
      co_await engine::NextFrame();
      frames.push_back(time().frameCount);
    }
  }
  // The coroutine keeps the reference across its wait, so the caller's counter must outlive the
  // routine.
  Routine Child(int& steps) {
    co_await engine::WaitForSeconds(0.5);
    ++steps;
  }
  // The second child is not started until the first has ended, which makes the total 0.5 + 0.5 = 1
  // s.
  Routine Parent(int& steps) {
    co_await Child(steps);
    co_await Child(steps);
    wakes.push_back(engine().scheduler().Now());
  }
};

TEST(RoutineTest, TenWaitsOfAQuarterEndAtExactlyTwoAndAHalfSeconds) {
  Engine engine;
  Waiter& w = engine.CreateObject("w").AddComponent<Waiter>();
  w.StartCoroutine(w.TenQuarterWaits());  // started at t = 0
  for (int i = 0; i < 200; ++i)
    engine.RunFrame(kFrame);
  ASSERT_TRUE(w.finished);
  // 0.25 is exact in binary, so ten of them add up to 2.5 without rounding and the tight tolerance
  // can hold.
  EXPECT_NEAR(w.wakes.back(), 2.5, 1e-9);
  EXPECT_EQ(w.frames.back(), FrameOf(2.5));
  EXPECT_EQ(w.frames[0], FrameOf(0.25));
}

TEST(RoutineTest, AStoppedRoutineNeverResumes) {
  Engine engine;
  Waiter& w = engine.CreateObject("w").AddComponent<Waiter>();
  engine::RoutineHandle h = w.StartCoroutine(w.TenQuarterWaits());
  // Twenty frames reach 0.33 s, between the wakes at 0.25 and 0.5, so the routine is stopped in
  // the middle of a wait.
  for (int i = 0; i < 20; ++i)
    engine.RunFrame(kFrame);
  EXPECT_EQ(w.wakes.size(), 1u);
  w.StopCoroutine(h);
  EXPECT_FALSE(engine.scheduler().IsRunning(h));
  for (int i = 0; i < 200; ++i)
    engine.RunFrame(kFrame);
  EXPECT_EQ(w.wakes.size(), 1u);
  EXPECT_FALSE(w.finished);
}

TEST(RoutineTest, RoutinesEndWithTheirComponentAndOnDeactivation) {
  Engine engine;
  engine::GameObject& a = engine.CreateObject("a");
  Waiter& wa = a.AddComponent<Waiter>();
  wa.StartCoroutine(wa.Forever());
  engine::GameObject& b = engine.CreateObject("b");
  Waiter& wb = b.AddComponent<Waiter>();
  wb.StartCoroutine(wb.Forever());
  engine.RunFrame(kFrame);
  engine.RunFrame(kFrame);
  // Only wb is read after this, since wa goes away with its object.
  size_t before = wb.frames.size();
  b.SetActive(false);
  engine.Destroy(a);
  for (int i = 0; i < 5; ++i)
    engine.RunFrame(kFrame);
  EXPECT_EQ(wb.frames.size(), before);
  EXPECT_EQ(engine.scheduler().pendingCount(), 0u);
}

TEST(RoutineTest, AwaitedChildRoutinesRunInTurnAndKeepTheirTiming) {
  Engine engine;
  Waiter& w = engine.CreateObject("w").AddComponent<Waiter>();
  int steps = 0;
  w.StartCoroutine(w.Parent(steps));
  // At 59 frames the second child, due at 1.0 s, is one frame short of its end.
  for (int i = 0; i < 59; ++i)
    engine.RunFrame(kFrame);
  EXPECT_EQ(steps, 1);
  engine.RunFrame(kFrame);
  EXPECT_EQ(steps, 2);
  ASSERT_EQ(w.wakes.size(), 1u);
  EXPECT_NEAR(w.wakes[0], 1.0, 1e-9);
}

TEST(RoutineTest, ZeroWaitLoopsYieldToTheNextFrame) {
  struct Spinner : engine::Component {
    int turns = 0;
    Routine Spin() {
      while (true) {
        // A zero wait is due at once, so unless it gave way to the next frame this loop would
        // never let the frame end.
        co_await engine::WaitForSeconds(0);
        ++turns;
      }
    }
  };
  Engine engine;
  Spinner& s = engine.CreateObject("s").AddComponent<Spinner>();
  s.StartCoroutine(s.Spin());
  for (int i = 0; i < 10; ++i)
    engine.RunFrame(kFrame);
  EXPECT_EQ(s.turns, 10);
}

}  // namespace
