#include <gtest/gtest.h>

#include <set>

#include "engine/core/clock.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"

namespace {

using engine::Quaternion;
using engine::Vector3;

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
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(r.Range(4, 5), 4);
  EXPECT_EQ(r.Range(7, 7), 7);
}

TEST(RandomTest, RealNumbersStayInTheClosedRange) {
  engine::Random r(7);
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = r.Range(0.5f, 1.5f);
    ASSERT_GE(v, 0.5f);
    ASSERT_LE(v, 1.5f);
    lo = std::min(lo, v), hi = std::max(hi, v);
  }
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
    differs |= x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

TEST(QuaternionTest, EulerDegreesRoundTripAndTurnForwardTowardsRight) {
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
  const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {80, 200, 100}};
  for (Vector3 e : cases) {
    Vector3 back = Quaternion::Euler(e).eulerAngles();
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    ExpectNear(Quaternion::Euler(back) * Vector3::forward(),
               Quaternion::Euler(e) * Vector3::forward());
    ExpectNear(back, e, 2e-2f);
  }
}

TEST(TransformTest, ChildFollowsParentAndKeepsWorldPlaceWhenReparented) {
  engine::Engine engine;
  engine::Transform& parent = engine.CreateObject("p").transform();
  engine::Transform& child = engine.CreateObject("c").transform();
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  child.SetPosition({0, 0, 1});
  child.SetParent(&parent, true);
  ExpectNear(child.position(), {0, 0, 1});
  parent.SetPosition({20, 0, 0});
  ExpectNear(child.position(), {10, 0, 1});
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
  EXPECT_EQ(clock.UtcTicks(), engine::Clock::kUnixEpochTicks + 15'000'000);
  clock.Release();
  int64_t a = clock.UtcTicks();
  EXPECT_GE(a, engine::Clock::kUnixEpochTicks + 15'000'000);
  EXPECT_LT(a, engine::Clock::kUnixEpochTicks + 15'000'000 + engine::Clock::kTicksPerSecond);
}

}  // namespace
