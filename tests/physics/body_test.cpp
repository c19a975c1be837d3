/*
 * Runs bodies through the physics world and checks where they end, how fast they go and whether
 * they sleep. A test builds its scene with the fixture's helpers, changes a body through its
 * Rigidbody or its transform, advances the engine with Steps, then reads transforms and velocities
 * back. Expected numbers come from the step of 0.02 s, so Steps(50) is one second. Impulses show
 * in the velocity at once, while a continuous force needs a step to act.
 */
#include "physics_fixture.hpp"

namespace phys {
namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, DroppedBoxComesToRestOnTheFloor) {
  Floor();
  GameObject& crate = Crate("Crate", {0, 3, 0});
  Steps(150);
  Rigidbody& rb = *crate.GetComponent<Rigidbody>();
  ExpectNear(crate.transform().position(), {0, 0.5f, 0}, 0.02f);
  EXPECT_LT(rb.velocity().magnitude(), 0.05f);
  EXPECT_LT(Quaternion::Angle(crate.transform().rotation(), Quaternion::identity()), 1.0f);
}

// A body at rest on a static floor goes to sleep (and is no longer tested against
// the floor); whatever moves it wakes it, and it then behaves as before.
TEST_F(BodyTest, BodyAtRestOnTheFloorSleepsAndWakesWhenHitPushedOrMoved) {
  enum class Wake { Hit, Pushed, Moved };
  struct Case {
    Wake wake;
    float x;            // where the crate sleeps, apart from the others
    float minDistance;  // how far it ends from there
  };
  // The crates are too far apart to touch one another, and the moved one, ending at x = 15, is
  // still over the floor, which reaches to x = 20.
  const Case cases[] = {{Wake::Hit, -12, 0.01f}, {Wake::Pushed, 0, 0.5f}, {Wake::Moved, 12, 2.9f}};
  Floor();
  std::vector<Rigidbody*> crates;
  for (const Case& c : cases)
    crates.push_back(Crate("Crate", {c.x, 0.6f, 0}).GetComponent<Rigidbody>());
  Steps(200);
  for (size_t i = 0; i < crates.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(crates[i]->IsSleeping()) << "at rest for more than two seconds";
    ExpectNear(crates[i]->transform().position(), {cases[i].x, 0.5f, 0}, 0.02f);
  }
  for (size_t i = 0; i < crates.size(); ++i) {
    Vector3 at = crates[i]->transform().position();
    switch (cases[i].wake) {
      case Wake::Hit:
        // Lands off centre on the crate: its underside starts 1.5 - 0.3 - 0.5 = 0.7 above the top
        // face, a fall of about 19 steps out of the 60 below.
        Ball("Ball", at + Vector3(0.3f, 1.5f, 0), 0.3f, 5);
        break;
      case Wake::Pushed:
        crates[i]->AddForce({6, 0, 0}, ForceMode::VelocityChange);
        break;
      case Wake::Moved:
        crates[i]->transform().SetPosition(at + Vector3(3, 1.5f, 0));
        break;
    }
  }
  // 1.2 s: long enough for the moved crate's fall of 1.5 units (about 28 steps), too short for the
  // two seconds of rest after which a crate is expected to sleep again.
  Steps(60);
  for (size_t i = 0; i < crates.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(crates[i]->IsSleeping());
    Vector3 now = crates[i]->transform().position();
    EXPECT_GT((now - Vector3(cases[i].x, 0.5f, 0)).magnitude(), cases[i].minDistance);
    EXPECT_NEAR(now.y, 0.5f, 0.05f) << "back on the floor, not in it";
  }
}

// A static collider (asleep, like every static) moved by code is met at its new place
// by the bodies, the volumes and the queries of the steps after, and no longer at the
// old one.
TEST_F(BodyTest, StaticColliderMovedByCodeIsMetOnlyAtItsNewPlace) {
  std::vector<std::string> events;
  GameObject& slab = Floor(0, {4, 1, 4});
  Steps(5);
  slab.transform().SetPosition({10, -0.5f, 0});
  // Spans x 11 to 12 and z -2 to -1 and reaches into the top half of the moved slab, so it meets
  // the slab but not the ball landing at z = 0.5.
  GameObject& volume = Volume("Volume", {11.5f, 0, -1.5f}, {1, 1, 1}, "Untagged");
  volume.AddComponent<TriggerLog>(events);
  GameObject& onNew = Ball("OnNew", {10.5f, 2, 0.5f});
  GameObject& onOld = Ball("OnOld", {0, 2, 0});
  Steps(100);
  EXPECT_NEAR(onNew.transform().position().y, 0.5f, 0.02f) << "lands on the moved slab";
  EXPECT_LT(onOld.transform().position().y, -5) << "nothing is left where it was";
  // Both rays run clear of the balls: the first is over the slab's new place, the second over its
  // old one (x from -2 to 2) but beside the ball falling at x = 0.
  EXPECT_TRUE(world.Raycast({10, 5, -1.5f}, Vector3::down(), 10));
  EXPECT_FALSE(world.Raycast({-1.5f, 5, 0}, Vector3::down(), 10));
  EXPECT_EQ(events, std::vector<std::string>{"Volume enter Floor"});
}

TEST_F(BodyTest, KinematicTileStaysUntilMadeDynamicThenFallsUnderGravity) {
  GameObject& tile = Crate("Tile", {0, 5, 0}, {2, 0.2f, 2});
  Rigidbody& rb = *tile.GetComponent<Rigidbody>();
  rb.SetIsKinematic(true);
  Steps(50);
  ExpectNear(tile.transform().position(), {0, 5, 0}, 1e-5f);

  // Time spent kinematic must leave no speed behind: the fall starts from rest here, so 25 steps
  // drop the tile 9.81 * 0.0004 * 325 = 1.275 units and bring it to 4.905 units per second.
  rb.SetIsKinematic(false);
  Steps(25);
  // Semi-implicit Euler: after n steps the drop is g dt^2 n (n + 1) / 2.
  float drop = 9.81f * kStep * kStep * 25 * 26 / 2;
  EXPECT_NEAR(tile.transform().position().y, 5 - drop, 0.01f);
  EXPECT_NEAR(rb.velocity().y, -9.81f * 25 * kStep, 0.01f);
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
  Floor();
  GameObject& pusher = Crate("Pusher", {-3, 0.5f, 0});
  pusher.GetComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject& crate = Crate("Crate", {0, 0.5f, 0});
  Steps(5);
  // Moved by code each step, as a tween moves it.
  for (int i = 0; i < 100; ++i) {
    // 0.04 per step of 0.02 s is 2 units per second. The last place is -3 + 0.04 * 99 = 0.96, so
    // the pusher's faces end at 0.46, where the ray from the left must meet it, and 1.46, which
    // the crate must have been pushed ahead of.
    pusher.transform().SetPosition({-3 + 0.04f * i, 0.5f, 0});
    Steps(1);
  }
  engine::RaycastHit hit;
  ASSERT_TRUE(world.Raycast({-6, 0.5f, 0}, Vector3::right(), 10, &hit));
  EXPECT_EQ(hit.collider->name(), "Pusher");
  EXPECT_NEAR(hit.point.x, -3 + 0.04f * 99 - 0.5f, 0.01f);
  EXPECT_GT(crate.transform().position().x, 1.4f);
}

struct ForceCase {
  ForceMode mode;
  float mass;
  Vector3 input;
  Vector3 velocityAfterOneStep;
};

void PrintTo(const ForceCase& c, std::ostream* os) {
  *os << "mode " << static_cast<int>(c.mode) << ", mass " << c.mass;
}

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityAsDocumentedAndOnlyOnce) {
  const ForceCase& c = GetParam();
  GameObject& crate = Crate("Crate", {0, 10, 0}, {1, 1, 1}, c.mass);
  Rigidbody& rb = *crate.GetComponent<Rigidbody>();
  rb.SetUseGravity(false);
  rb.AddForce(c.input, c.mode);
  Steps(1);
  ExpectNear(rb.velocity(), c.velocityAfterOneStep, 1e-4f);
  Steps(10);  // a continuous force acted in its step only
  ExpectNear(rb.velocity(), c.velocityAfterOneStep, 1e-4f);
}

// Force: 10 / 2 * 0.02 = 0.1. Acceleration leaves mass out: 5 * 0.02 = 0.1. Impulse leaves time
// out: 132 / 4 = 33 and -36 / 4 = -9. VelocityChange leaves out both, so 3 stays 3.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{ForceMode::Force, 2, {10, 0, 0}, {10 / 2.0f * kStep, 0, 0}},
                      ForceCase{ForceMode::Acceleration, 2, {0, 5, 0}, {0, 5 * kStep, 0}},
                      ForceCase{ForceMode::Impulse, 4, {0, 132, -36}, {0, 33, -9}},
                      ForceCase{ForceMode::VelocityChange, 4, {3, 0, 0}, {3, 0, 0}}));

TEST_F(BodyTest, ImpulseAtAPointAddsJOverMAndTheSpinItCauses) {
  // A unit cube of mass m has inertia m / 6 about each axis.
  const float mass = 3;
  GameObject& crate = Crate("Crate", {0, 10, 0}, {1, 1, 1}, mass);
  Rigidbody& rb = *crate.GetComponent<Rigidbody>();
  rb.SetUseGravity(false);
  rb.AddForceAtPosition({0, 0, 6}, {0.5f, 10, 0}, ForceMode::Impulse);
  // Read before a step has run, as an impulse changes the velocities at once: 6 / 3 = 2 along z,
  // and a spin of -3 / 0.5 = -6 about y.
  ExpectNear(rb.velocity(), {0, 0, 6 / mass}, 1e-5f);
  // r x J = (0.5, 0, 0) x (0, 0, 6) = (0, -3, 0).
  ExpectNear(rb.angularVelocity(), {0, -3 / (mass / 6), 0}, 1e-4f);
  Steps(1);
  ExpectNear(rb.velocity(), {0, 0, 6 / mass}, 1e-4f);
}

TEST_F(BodyTest, ContinuousForceFromFixedUpdateActsInThatStepOnly) {
  struct Pusher : engine::Component {
    int steps = 0;
    void FixedUpdate() override {
      // The default mode is a continuous force. Given in the third FixedUpdate, it has to act in
      // that same step: -140 / 2 * 0.02 = -1.4.
      if (++steps == 3) GetComponent<Rigidbody>()->AddForce({0, -140, 0});
    }
  };
  GameObject& crate = Crate("Crate", {0, 10, 0}, {1, 1, 1}, 2);
  Rigidbody& rb = *crate.GetComponent<Rigidbody>();
  rb.SetUseGravity(false);
  crate.AddComponent<Pusher>();
  Steps(2);
  EXPECT_EQ(rb.velocity().y, 0);
  Steps(1);
  EXPECT_NEAR(rb.velocity().y, -140 / 2.0f * kStep, 1e-4f);
  Steps(5);
  EXPECT_NEAR(rb.velocity().y, -140 / 2.0f * kStep, 1e-4f);
}

TEST_F(BodyTest, ForcesOnKinematicBodiesAreIgnored) {
  GameObject& crate = Crate("Crate", {0, 2, 0});
  Rigidbody& rb = *crate.GetComponent<Rigidbody>();
  rb.SetIsKinematic(true);
  rb.AddForce({0, 100, 0}, ForceMode::Impulse);
  Steps(10);
  ExpectNear(crate.transform().position(), {0, 2, 0}, 1e-6f);
}

TEST_F(BodyTest, BodiesWithoutGravityFloatAndWithoutCollisionsFallThrough) {
  Floor();
  GameObject& floating = Crate("Floating", {-2, 2, 0});
  floating.GetComponent<Rigidbody>()->SetUseGravity(false);
  GameObject& ghost = Crate("Ghost", {2, 2, 0});
  ghost.GetComponent<Rigidbody>()->SetDetectCollisions(false);
  Steps(100);
  ExpectNear(floating.transform().position(), {-2, 2, 0}, 1e-5f);
  // Two seconds of falling put the ghost far below the slab, so the ray, from 2 above its centre
  // to 2 below, could meet nothing but the ghost itself.
  float ghostY = ghost.transform().position().y;
  EXPECT_LT(ghostY, -5);
  // Nor do queries see it.
  EXPECT_FALSE(world.Raycast({2, ghostY + 2, 0}, Vector3::down(), 4));
}

TEST_F(BodyTest, BodyMovedByCodeIsTeleportedAndCarriesOn) {
  Floor();
  GameObject& crate = Crate("Crate", {0, 0.5f, 0});
  Steps(20);
  crate.transform().SetPosition({5, 3, 0});
  Steps(100);
  ExpectNear(crate.transform().position(), {5, 0.5f, 0}, 0.02f);
}

TEST_F(BodyTest, ChildBodyUnderRotatedScaledParentWritesItsWorldPose) {
  Floor();
  GameObject& parent = engine.CreateObject("Parent");
  parent.transform().SetPosition({2, 1, -1});
  parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& crate = engine.CreateObject("Crate", &parent.transform());
  // The scale turns (1, 1, 0) into (2, 2, 0), the quarter turn about y makes that (0, 2, -2), and
  // the parent's position is added.
  crate.transform().SetLocalPosition({1, 1, 0});                  // world (2, 3, -3)
  crate.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});  // 1 unit wide in the world
  crate.AddComponent<Rigidbody>();
  Steps(150);
  ExpectNear(crate.transform().position(), {2, 0.5f, -3}, 0.02f);
  ExpectNear(parent.transform().position(), {2, 1, -1}, 1e-6f);
}

TEST_F(BodyTest, FrozenRotationIgnoresTheSpinOfAnOffCentreImpulse) {
  GameObject& crate = Crate("Crate", {0, 10, 0});
  Rigidbody& rb = *crate.GetComponent<Rigidbody>();
  rb.SetUseGravity(false);
  rb.SetFreezeRotation(true);
  // Unfrozen, r x J = (0, -2.5, 0) over an inertia of 1 / 6 would spin the crate at 15 radians per
  // second; frozen, only the speed of 5 along z is left.
  rb.AddForceAtPosition({0, 0, 5}, {0.5f, 10, 0}, ForceMode::Impulse);
  Steps(20);
  ExpectNear(rb.angularVelocity(), {}, 1e-6f);
  EXPECT_LT(Quaternion::Angle(crate.transform().rotation(), Quaternion::identity()), 1e-3f);
  EXPECT_NEAR(rb.velocity().z, 5, 1e-4f);
}

TEST_F(BodyTest, BodyOfSeveralCollidersTurnsAboutTheirCentre) {
  // Two boxes side by side: the body's centre lies between them, so a push
  // through that centre moves it without spin.
  GameObject& pair = engine.CreateObject("Pair");
  pair.transform().SetPosition({0, 10, 0});
  pair.AddComponent<BoxCollider>().SetCenter({1, 0, 0});
  pair.AddComponent<BoxCollider>().SetCenter({3, 0, 0});
  Rigidbody& rb = pair.AddComponent<Rigidbody>();
  rb.SetUseGravity(false);
  ExpectNear(rb.worldCenterOfMass(), {2, 10, 0}, 1e-5f);
  rb.AddForceAtPosition({0, 0, 2}, {2, 10, 0}, ForceMode::Impulse);
  Steps(10);
  ExpectNear(rb.angularVelocity(), {}, 1e-5f);
  // The object's origin lies 2 units from the centre of mass, so a turn would swing it; without
  // one it moves along with the centre, 2 * 10 * 0.02 = 0.4.
  ExpectNear(pair.transform().position(), {0, 10, 2 * 10 * kStep}, 1e-4f);
}

TEST_F(BodyTest, BadValuesAreLoggedAndKeepTheOldOnes) {
  LogCapture log;
  GameObject& crate = Crate("Crate", {0, 10, 0}, {1, 1, 1}, 2);
  Rigidbody& rb = *crate.GetComponent<Rigidbody>();
  rb.SetMass(0);
  rb.SetMass(-1);
  // Let through, the NaN would spread to the velocity and on to the position, which the last check
  // looks at.
  rb.AddForce({NAN, 0, 0}, ForceMode::Impulse);
  EXPECT_EQ(rb.mass(), 2);
  EXPECT_TRUE(log.Contains("Rigidbody on 'Crate': mass 0 is not positive; kept 2"));
  EXPECT_TRUE(log.Contains("force is not a number"));
  Steps(1);
  EXPECT_TRUE(std::isfinite(crate.transform().position().x));
}

TEST_F(BodyTest, SceneLoadClearsTheWorldButKeepsObjectsKeptAcrossLoads) {
  engine.scenes().Register("Drop", [](Engine& e) {
    GameObject& floor = e.CreateObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
  });
  engine.LoadSceneNow("Drop");
  GameObject& kept = Crate("Kept", {0, 0.5f, 0});
  engine.DontDestroyOnLoad(kept);
  Crate("Gone", {3, 0.5f, 0});
  Steps(5);
  EXPECT_EQ(world.objectCount(), 3);
  engine.LoadSceneNow("Drop");
  // The new floor and the kept crate are left. Without that floor the crate would drop about 5
  // units in the 50 steps below.
  EXPECT_EQ(world.objectCount(), 2);
  Steps(50);
  ExpectNear(kept.transform().position(), {0, 0.5f, 0}, 0.02f);
}

}  // namespace
}  // namespace phys
