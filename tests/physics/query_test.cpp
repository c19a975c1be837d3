/*
 * Checks ray casts, sphere casts and debug lines against one small scene that is built afresh for
 * each test. A crate stands ahead of the origin with a trigger volume in front of it, so the same
 * forward ray has a different first hit depending on whether triggers count. No test runs a
 * simulation step, so the expected numbers follow straight from the placements.
 */
#include "physics_fixture.hpp"

namespace phys {
namespace {

class QueryTest : public PhysicsTest {
 protected:
  void SetUp() override {
    Floor();
    Crate("Crate", {0, 0.5f, 5});
    // Spans z 1.5 to 2.5, in front of the crate's near face at z 4.5.
    Volume("Volume", {0, 1, 2}, {2, 2, 1}, "Ground");
  }
};

TEST_F(QueryTest, RaycastFindsTheNearestSolidWithPointNormalAndDistance) {
  engine::RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 0.5f, 0}, Vector3::forward(), 20, &hit));
  EXPECT_EQ(hit.collider->name(), "Crate");
  EXPECT_EQ(hit.rigidbody(), hit.collider->GetComponent<Rigidbody>());
  ExpectNear(hit.point, {0, 0.5f, 4.5f}, 1e-3f);
  ExpectNear(hit.normal, {0, 0, -1}, 1e-3f);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_FALSE(world.Raycast({0, 0.5f, 0}, Vector3::forward(), 4));  // out of reach
}

TEST_F(QueryTest, TriggersAreSeenOnlyWhenAskedFor) {
  engine::RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 0.5f, 0}, Vector3::forward(), 20, &hit, true));
  EXPECT_EQ(hit.collider->name(), "Volume");
  // Triggers are not asked for here, so the sphere starting at y 3 passes through the volume,
  // whose top is at y 2.
  ASSERT_TRUE(world.SphereCast({0, 3, 2}, 0.3f, Vector3::down(), 10, &hit));
  EXPECT_EQ(hit.collider->name(), "Floor");
}

TEST_F(QueryTest, SphereCastStopsWhereTheSphereFirstTouches) {
  engine::RaycastHit hit;
  ASSERT_TRUE(world.SphereCast({0.2f, 3, 5}, 0.5f, Vector3::down(), 10, &hit));
  EXPECT_EQ(hit.collider->name(), "Crate");
  // The distance is how far the sphere's centre travels: from y 3 to 1.5, half a unit above the
  // crate's top at y 1. The hit point lies on the surface instead.
  EXPECT_NEAR(hit.distance, 3 - 1 - 0.5f, 0.01f);
  ExpectNear(hit.point, {0.2f, 1, 5}, 0.01f);
}

TEST_F(QueryTest, UnusableRaysAreLoggedAndHitNothing) {
  LogCapture log;
  EXPECT_FALSE(world.Raycast({0, 1, 0}, {0, 0, 0}, 10));
  EXPECT_FALSE(world.Raycast({NAN, 1, 0}, Vector3::down(), 10));
  EXPECT_FALSE(world.SphereCast({0, 3, 0}, -1, Vector3::down(), 10));
  EXPECT_TRUE(log.Contains("Raycast: origin or direction is not usable"));
  EXPECT_TRUE(log.Contains("SphereCast: radius -1 is not positive"));
}

TEST_F(QueryTest, DebugLinesOutlineEveryColliderInItsKindsColour) {
  std::vector<engine::DebugLine> lines = world.DebugLines();
  auto inside = [](Vector3 p, Vector3 lo, Vector3 hi) {
    return p.x >= lo.x - 1e-3f && p.y >= lo.y - 1e-3f && p.z >= lo.z - 1e-3f &&
           p.x <= hi.x + 1e-3f && p.y <= hi.y + 1e-3f && p.z <= hi.z + 1e-3f;
  };
  int crateEdges = 0, volumeEdges = 0;
  for (const auto& l : lines) {
    // Both ends must lie within the crate's bounds, so a longer line that only starts there is not
    // counted.
    if (inside(l.from, {-0.5f, 0, 4.5f}, {0.5f, 1, 5.5f}) &&
        inside(l.to, {-0.5f, 0, 4.5f}, {0.5f, 1, 5.5f})) {
      ++crateEdges;
      EXPECT_GT(l.color.g, l.color.r);  // awake dynamic: green
    }
    if (inside(l.from, {-1, 0, 1.5f}, {1, 2, 2.5f}) && inside(l.to, {-1, 0, 1.5f}, {1, 2, 2.5f})) {
      ++volumeEdges;
      EXPECT_GT(l.color.r, l.color.b);  // trigger: yellow
    }
  }
  // A box has twelve edges, so a higher count would mean edges drawn twice or foreign lines inside
  // the bounds.
  EXPECT_EQ(crateEdges, 12);
  EXPECT_EQ(volumeEdges, 12);
}

}  // namespace
}  // namespace phys
