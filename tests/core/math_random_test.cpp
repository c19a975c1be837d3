/*
 * Checks the engine's random numbers, rotations, vectors, transforms and clock by calling them
 * directly and comparing results with values worked out by hand. Each test builds its own
 * generator, engine or clock, so the order of tests does not matter. Rotations are mostly judged
 * by where they send a vector or by the angle left to the expected turn, since two quaternions of
 * opposite sign stand for the same turn. The blends share one test body, with the function to call
 * held in the table row.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/clock.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"

namespace {

using engine::Quaternion;
using engine::Vector3;

// The tolerance bounds each axis by itself, not the distance between the points, and a failure
// shows which axis is off.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(RandomTest, WholeNumbersComeFromTheHalfOpenRange) {
  engine::Random r(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  // The five values are -2, -1, 0, 1 and 2; the upper bound 3 is left out.
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(r.Range(4, 5), 4);
  // An empty range is allowed and gives back its lower bound.
  EXPECT_EQ(r.Range(7, 7), 7);
}

TEST(RandomTest, RealNumbersStayInTheClosedRange) {
  engine::Random r(7);
  // Both start on the wrong side of the checks below, so the test passes only if draws really came
  // near the two ends.
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = r.Range(0.5f, 1.5f);
    ASSERT_GE(v, 0.5f);
    ASSERT_LE(v, 1.5f);
    lo = std::min(lo, v), hi = std::max(hi, v);
  }
  // The lowest hundredth of a range of width 1 should get about 200 of the 20000 draws.
  EXPECT_LT(lo, 0.51f);
  EXPECT_GT(hi, 1.49f);
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, OneSeedGivesOneSequence) {
  engine::Random a(123), b(123), c(124);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    // Two seeds may give the same number now and then, so one difference in the hundred rounds is
    // enough. The |= still evaluates its right side once differs is true, which keeps c in step
    // with a and b.
    differs |= x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

TEST(QuaternionTest, EulerDegreesRoundTripAndTurnForwardTowardsRight) {
  // These two fix the signs: positive yaw turns forward to the right, positive pitch tips it down.
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
  // Angles must come back within 0 to 360, so 270 may not return as -90 nor 350 as -10. A pitch of
  // 80 comes near 90, where yaw and roll can no longer be told apart.
  const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {80, 200, 100}};
  for (Vector3 e : cases) {
    Vector3 back = Quaternion::Euler(e).eulerAngles();
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    ExpectNear(Quaternion::Euler(back) * Vector3::forward(),
               Quaternion::Euler(e) * Vector3::forward());
    // Angles recovered in degrees from floats carry more error than the parts of a unit vector,
    // hence the wider tolerance.
    ExpectNear(back, e, 2e-2f);
  }
}

// Blends of turns about y, read back as the yaw they give forward.
struct BlendCase {
  const char* name;
  // The blends under test share this signature, so a plain pointer can hold any of them.
  Quaternion (*blend)(Quaternion, Quaternion, float);
  Quaternion a, b;
  float t;
  float expectedYaw;  // degrees
};

// GoogleTest finds this through the argument's namespace and prints the row's name in place of its
// raw bytes.
void PrintTo(const BlendCase& c, std::ostream* os) {
  *os << c.name;
}

Quaternion Yaw(float degrees) {
  return Quaternion::Euler(0, degrees, 0);
}

// The same turn with the opposite sign; a blend that ignores the sign would go the long way round.
Quaternion Negated(Quaternion q) {
  return {-q.x, -q.y, -q.z, -q.w};
}

class QuaternionBlend : public ::testing::TestWithParam<BlendCase> {};

TEST_P(QuaternionBlend, GoesTheShorterWayAndGivesAUnitQuaternion) {
  const BlendCase& c = GetParam();
  Quaternion q = c.blend(c.a, c.b, c.t);
  EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-5f);
  EXPECT_NEAR(Quaternion::Angle(q, Yaw(c.expectedYaw)), 0, 0.05f);
}

// From 170 to -170 the short way is 20 degrees, so the middle is 180, not 0. With t = 1.5 the
// unclamped blend gives 90 * 1.5 = 135. Turns half a degree apart test the case where dividing by
// the sine of the angle loses precision. Lerp matches the even turn at 0.5 by symmetry, so its
// rows use that or a clamped end.
INSTANTIATE_TEST_SUITE_P(
    Edges, QuaternionBlend,
    ::testing::Values(
        BlendCase{"SlerpHalfway", &Quaternion::Slerp, Yaw(0), Yaw(90), 0.5f, 45},
        BlendCase{"SlerpClampsBelow", &Quaternion::Slerp, Yaw(0), Yaw(90), -1, 0},
        BlendCase{"SlerpClampsAbove", &Quaternion::Slerp, Yaw(0), Yaw(90), 2, 90},
        BlendCase{"SlerpTakesTheNearerSign", &Quaternion::Slerp, Yaw(0), Negated(Yaw(90)), 0.5f,
                  45},
        BlendCase{"SlerpShortWayAcrossHalfATurn", &Quaternion::Slerp, Yaw(170), Yaw(-170), 0.5f,
                  180},
        BlendCase{"SlerpOfNearlyTheSameTurn", &Quaternion::Slerp, Yaw(10), Yaw(10.5f), 0.5f,
                  10.25f},
        BlendCase{"SlerpOfOneTurnAndItsNegation", &Quaternion::Slerp, Yaw(30), Negated(Yaw(30)),
                  0.7f, 30},
        BlendCase{"UnclampedOvershoots", &Quaternion::SlerpUnclamped, Yaw(0), Yaw(90), 1.5f, 135},
        BlendCase{"UnclampedRunsBack", &Quaternion::SlerpUnclamped, Yaw(0), Yaw(90), -0.5f, -45},
        BlendCase{"UnclampedNearlyTheSame", &Quaternion::SlerpUnclamped, Yaw(0), Yaw(0.5f), 2, 1},
        BlendCase{"LerpHalfwayIsExact", &Quaternion::Lerp, Yaw(0), Yaw(90), 0.5f, 45},
        BlendCase{"LerpClamps", &Quaternion::Lerp, Yaw(0), Yaw(90), 3, 90},
        BlendCase{"LerpTakesTheNearerSign", &Quaternion::Lerp, Yaw(0), Negated(Yaw(60)), 0.5f,
                  30}));

TEST(QuaternionTest, RotateTowardsStepsByTheMostItMayAndLandsOnTheTarget) {
  struct Case {
    float from, to, maxDegrees, expectedYaw;
  };
  // In turn: a step shorter than the gap, one longer that must stop at 90, a step in the negative
  // direction, and no gap at all.
  const Case cases[] = {{0, 90, 30, 30}, {0, 90, 120, 90}, {0, -90, 30, -30}, {40, 40, 5, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " by " << c.maxDegrees);
    Quaternion q = Quaternion::RotateTowards(Yaw(c.from), Yaw(c.to), c.maxDegrees);
    EXPECT_NEAR(Quaternion::Angle(q, Yaw(c.expectedYaw)), 0, 0.05f);
  }
}

TEST(Vector3SlerpTest, LengthChangesLinearlyAndTheFractionIsClamped) {
  struct Case {
    Vector3 a, b;
    float t;
    Vector3 expected;
  };
  // In the first row the length goes from 2 to 4, so it is 3 half way, along the diagonal between
  // the axes.
  const Case cases[] = {
      {{2, 0, 0}, {0, 0, 4}, 0.5f, Vector3{1, 0, 1}.normalized() * 3},
      {{0, 0, 0}, {0, 4, 0}, 0.25f, {0, 1, 0}},  // no direction to turn from
      {{3, 0, 0}, {-1, 0, 0}, 0.5f, {0, 0, 0}},  // opposite: length 2 across some axis
      {{1, 2, 3}, {4, 5, 6}, 1.7f, {4, 5, 6}},
      {{1, 2, 3}, {4, 5, 6}, -1, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    Vector3 s = Vector3::Slerp(c.a, c.b, c.t);
    // Many axes are equally right for opposite vectors, so this row's expected value is not read;
    // length and right angle are checked instead.
    if (c.a == Vector3{3, 0, 0}) {
      EXPECT_NEAR(s.magnitude(), 2, 1e-4);
      EXPECT_NEAR(Vector3::Dot(s, c.a), 0, 1e-3) << "a quarter of the half turn";
    } else {
      ExpectNear(s, c.expected, 1e-4f);
    }
  }
}

TEST(TransformTest, ChildFollowsParentAndKeepsWorldPlaceWhenReparented) {
  engine::Engine engine;
  engine::Transform& parent = engine.CreateObject("p").transform();
  engine::Transform& child = engine.CreateObject("c").transform();
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  child.SetPosition({0, 0, 1});
  // Passing true keeps the world position, so the local one has to change.
  child.SetParent(&parent, true);
  ExpectNear(child.position(), {0, 0, 1});
  parent.SetPosition({20, 0, 0});
  ExpectNear(child.position(), {10, 0, 1});
  // Passing false keeps the local numbers, and without a parent those are the world position.
  child.SetParent(nullptr, false);
  ExpectNear(child.position(), child.localPosition());

  child.SetParent(&parent, false);
  child.SetLocalPosition({0, 0, 2});  // parent's forward is world right
  ExpectNear(child.position(), {22, 0, 0});
  ExpectNear(child.InverseTransformPoint(child.position()), {0, 0, 0});
}

TEST(TransformTest, SiblingOrderAndLookAt) {
  engine::Engine engine;
  engine::Transform& root = engine.CreateObject("root").transform();
  engine::Transform& a = engine.CreateObject("a", &root).transform();
  engine::Transform& b = engine.CreateObject("b", &root).transform();
  EXPECT_EQ(root.GetChild(1), &b);
  a.SetAsLastSibling();
  EXPECT_EQ(root.GetChild(0), &b);
  EXPECT_EQ(a.GetSiblingIndex(), 1);
  EXPECT_EQ(root.Find("a"), &a);

  b.SetPosition({0, 0, 0});
  b.LookAt(Vector3{5, 0, 0});
  ExpectNear(b.forward(), Vector3::right());
}

TEST(ClockTest, TestsMoveTheClockWithoutTheSystemClock) {
  engine::Clock clock;
  clock.Freeze(engine::Clock::kUnixEpochTicks);
  EXPECT_EQ(clock.UtcTicks(), engine::Clock::kUnixEpochTicks);
  clock.Advance(1.5);
  // 1.5 s is 15,000,000 ticks, so a tick is 100 nanoseconds.
  EXPECT_EQ(clock.UtcTicks(), engine::Clock::kUnixEpochTicks + 15'000'000);
  clock.Release();
  // Once released, the clock runs on from the moved time instead of jumping to the system's; one
  // second is left for a slow machine.
  int64_t a = clock.UtcTicks();
  EXPECT_GE(a, engine::Clock::kUnixEpochTicks + 15'000'000);
  EXPECT_LT(a, engine::Clock::kUnixEpochTicks + 15'000'000 + engine::Clock::kTicksPerSecond);
}

}  // namespace
