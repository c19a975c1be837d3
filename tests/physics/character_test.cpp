/*
 * Drives a capsule character against floors, walls, ledges, slopes and trigger volumes through
 * Move and checks where its feet end. Move meets the colliders straight away, so the tests of
 * walking and falling never step the world; the trigger test does, because its events come with
 * the steps. GravityStep reads isGrounded as the Move before left it and picks the next vertical
 * speed, which the test keeps between calls. Tests that need ground contact first begin with a
 * small downward Move.
 */
#include <cmath>

#include "physics_fixture.hpp"

namespace phys {
namespace {

using Strings = std::vector<std::string>;

class CharacterTest : public PhysicsTest {
 protected:
  // A capsule 2 high and 1 wide standing with its feet at the object's origin.
  CharacterController& Character(Vector3 at) {
    GameObject& o = engine.CreateObject("Player");
    o.SetTag("Player");
    o.transform().SetPosition(at);
    auto& cc = o.AddComponent<CharacterController>();
    // Lifts the capsule by half its height; centred on the origin, its lower half would reach 1
    // unit below the feet.
    cc.SetCenter({0, 1, 0});
    return cc;
  }

  GameObject& Block(const char* name, Vector3 center, Vector3 size) {
    GameObject& o = engine.CreateObject(name);
    o.transform().SetPosition(center);
    o.AddComponent<BoxCollider>().SetSize(size);
    return o;
  }

  // The gravity rule of the player's physics step: blend towards 0 on ground,
  // accelerate down in the air, then move by the velocity.
  void GravityStep(CharacterController& cc, float& vy) {
    if (cc.isGrounded()) {
      // Takes off 2% of the speed per step, so after a fall vy shrinks towards 0 but stays below
      // it, and the moves keep pressing the character onto the ground.
      vy += (0 - vy) * kStep;
    } else {
      vy -= 5 * kStep;
    }
    cc.Move({0, vy * kStep, 0});
  }

  Vector3 Feet(const CharacterController& cc) const { return cc.transform().position(); }
};

TEST_F(CharacterTest, StandsOnTheFloorGroundedAndStill) {
  Floor();
  CharacterController& cc = Character({0, 0.5f, 0});
  float vy = 0;
  // From 0.5 up, n airborne steps fall 0.001 n (n + 1), so landing takes about 22 of the 100; the
  // feet then stay the skin width above the floor.
  for (int i = 0; i < 100; ++i)
    GravityStep(cc, vy);
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_NEAR(Feet(cc).y, cc.skinWidth, 0.01f);
  float settled = Feet(cc).y;
  for (int i = 0; i < 100; ++i)
    GravityStep(cc, vy);
  EXPECT_NEAR(Feet(cc).y, settled, 1e-3f);
}

TEST_F(CharacterTest, InTheAirIsNotGroundedAndMovesTheWholeWay) {
  Floor();
  CharacterController& cc = Character({0, 3, 0});
  uint8_t flags = cc.Move({0.1f, -0.05f, 0});
  EXPECT_FALSE(cc.isGrounded());
  EXPECT_EQ(flags, engine::kCollidedNone);
  ExpectNear(Feet(cc), {0.1f, 2.95f, 0}, 1e-5f);
}

TEST_F(CharacterTest, WalksOnFlatGroundAtItsHeight) {
  Floor();
  CharacterController& cc = Character({0, 0.02f, 0});
  cc.Move({0, -0.01f, 0});
  float y = Feet(cc).y;
  // These moves have no downward part, so staying level and grounded must not depend on one. Fifty
  // of them add up to 5 in x and 2.5 in z.
  for (int i = 0; i < 50; ++i)
    cc.Move({0.1f, 0, 0.05f});
  ExpectNear(Feet(cc), {5, y, 2.5f}, 1e-3f);
  EXPECT_TRUE(cc.isGrounded());
}

TEST_F(CharacterTest, SlidesAlongAWallItWalksIntoAtAnAngle) {
  Floor();
  Block("Wall", {3, 2, 0}, {1, 4, 40});  // face at x = 2.5
  CharacterController& cc = Character({0, 0.02f, 0});
  cc.Move({0, -0.01f, 0});
  uint8_t flags = 0;
  // Flags are gathered over the whole walk, as touching the wall in one move is enough. Unblocked,
  // the character would end at x = 5, z = 5.
  for (int i = 0; i < 50; ++i)
    flags |= cc.Move({0.1f, 0, 0.1f});
  EXPECT_TRUE(flags & engine::kCollidedSides);
  EXPECT_NEAR(Feet(cc).x, 2.5f - cc.radius() - cc.skinWidth, 0.01f);
  EXPECT_GT(Feet(cc).z, 4.5f);  // kept most of its motion along the wall
}

struct LedgeCase {
  const char* name;
  float height;
  bool climbs;
};

void PrintTo(const LedgeCase& c, std::ostream* os) {
  *os << c.name;
}

class LedgeTest : public CharacterTest, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(LedgeTest, StepsOntoLedgesLowerThanTheStepOffsetOnly) {
  const LedgeCase& c = GetParam();
  Floor();
  Block("Ledge", {4, c.height * 0.5f, 0}, {4, c.height, 4});  // from x = 2 to 6
  CharacterController& cc = Character({0, 0.02f, 0});
  float vy = 0;
  // Sixty forward moves of 0.1 make 6 units: climbing the kerb must cost none of them, while the
  // higher ledge stops the capsule's side at x = 2.
  for (int i = 0; i < 60; ++i) {
    GravityStep(cc, vy);
    cc.Move({0.1f, 0, 0});
  }
  if (c.climbs) {
    EXPECT_NEAR(Feet(cc).y, c.height + cc.skinWidth, 0.02f);
    EXPECT_NEAR(Feet(cc).x, 6, 0.01f);
    EXPECT_TRUE(cc.isGrounded());
  } else {
    EXPECT_NEAR(Feet(cc).x, 2 - cc.radius() - cc.skinWidth, 0.01f);
    EXPECT_LT(Feet(cc).y, 0.05f);
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, LedgeTest,
                         ::testing::Values(LedgeCase{"Kerb", 0.2f, true},
                                           LedgeCase{"Wall", 0.6f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlopeCase {
  const char* name;
  float degrees;
  bool climbs;
};

void PrintTo(const SlopeCase& c, std::ostream* os) {
  *os << c.name;
}

class SlopeTest : public CharacterTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(SlopeTest, ClimbsSlopesUpToTheLimitAndNoSteeper) {
  const SlopeCase& c = GetParam();
  Floor();
  // A slab tilted about z, its upper face rising towards +x from x = 2.
  GameObject& ramp = engine.CreateObject("Ramp");
  float a = c.degrees * engine::kDeg2Rad;
  // Puts the lower end of the upper face at (2, 0): from there the centre is 5 units up the slope,
  // half the length, then 0.5 inwards along the normal, half the thickness. At 30 degrees that
  // gives about (6.58, 2.07).
  ramp.transform().SetRotation(Quaternion::Euler(0, 0, c.degrees));
  ramp.transform().SetPosition(
      {2 + 5 * std::cos(a) + 0.5f * std::sin(a), 5 * std::sin(a) - 0.5f * std::cos(a), 0});
  ramp.AddComponent<BoxCollider>().SetSize({10, 1, 10});
  CharacterController& cc = Character({0, 0.02f, 0});
  float vy = 0;
  for (int i = 0; i < 100; ++i) {
    GravityStep(cc, vy);
    cc.Move({0.05f, 0, 0});
  }
  if (c.climbs) {
    EXPECT_GT(Feet(cc).y, 1.0f);
    EXPECT_TRUE(cc.isGrounded());
  } else {
    EXPECT_LT(Feet(cc).y, cc.stepOffset);
    EXPECT_LT(Feet(cc).x, 2.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Angles, SlopeTest,
                         ::testing::Values(SlopeCase{"Gentle", 30, true},
                                           SlopeCase{"Steep", 60, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterTest, FallsWhenItsFloorIsSwitchedOff) {
  GameObject& floor = Floor();
  CharacterController& cc = Character({0, 0.02f, 0});
  float vy = 0;
  for (int i = 0; i < 20; ++i)
    GravityStep(cc, vy);
  ASSERT_TRUE(cc.isGrounded());
  floor.GetComponent<BoxCollider>()->SetEnabled(false);
  // The first of these still sees the grounded state of the last move, so 49 steps accelerate: vy
  // ends near -4.9 and the drop is about 0.001 * 49 * 50 = 2.45.
  for (int i = 0; i < 50; ++i)
    GravityStep(cc, vy);
  EXPECT_FALSE(cc.isGrounded());
  // v = -5 t after the first airborne step; the drop is the sum of v dt.
  EXPECT_NEAR(vy, -5 * 50 * kStep, 0.2f);
  EXPECT_LT(Feet(cc).y, -1.0f);
}

TEST_F(CharacterTest, KinematicGeometryBlocksButItsOwnChildrenDoNot) {
  Floor();
  CharacterController& cc = Character({0, 0.02f, 0});
  // A kinematic bone inside the capsule, as a ragdoll in animation mode has.
  GameObject& bone = engine.CreateObject("Hips", &cc.transform());
  bone.transform().SetLocalPosition({0, 1, 0});
  // If the character met its own bone, it would be held or pushed off at the start instead of
  // walking up to the door's face at x = 2.5.
  bone.AddComponent<BoxCollider>().SetSize({0.6f, 0.6f, 0.6f});
  bone.AddComponent<Rigidbody>().SetIsKinematic(true);
  GameObject& door = Crate("Door", {3, 1, 0}, {1, 2, 4});
  door.GetComponent<Rigidbody>()->SetIsKinematic(true);
  cc.Move({0, -0.01f, 0});
  for (int i = 0; i < 40; ++i)
    cc.Move({0.1f, 0, 0});
  EXPECT_NEAR(Feet(cc).x, 2.5f - cc.radius() - cc.skinWidth, 0.01f);
}

TEST_F(CharacterTest, SwitchedOffItLeavesTheWorldAndIgnoresMoves) {
  LogCapture log;
  Floor();
  CharacterController& cc = Character({0, 0, 0});
  EXPECT_TRUE(world.Raycast({0, 5, 0}, Vector3::down(), 10));
  engine::RaycastHit hit;
  world.Raycast({0, 5, 0}, Vector3::down(), 10, &hit);
  // The controller is itself a collider in the world: the ray meets the capsule's top, 2 units up,
  // before the floor.
  EXPECT_EQ(hit.collider, &cc);
  int before = world.objectCount();
  cc.SetEnabled(false);
  EXPECT_EQ(world.objectCount(), before - 1);
  ASSERT_TRUE(world.Raycast({0, 5, 0}, Vector3::down(), 10, &hit));
  EXPECT_EQ(hit.collider->name(), "Floor");
  EXPECT_EQ(cc.Move({1, 0, 0}), engine::kCollidedNone);
  cc.Move({1, 0, 0});
  ExpectNear(Feet(cc), {0, 0, 0}, 1e-6f);
  EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                          [](const std::string& l) { return l.find("switched off") != l.npos; }),
            1);
}

TEST_F(CharacterTest, ItsMovesCarryItIntoTriggerVolumes) {
  Strings events;
  Floor();
  Volume("Tutorial", {5, 1, 0}, {2, 2, 2}, "Untagged").AddComponent<TriggerLog>(events);
  CharacterController& cc = Character({0, 0.02f, 0});
  // The walk ends at x = 5, still inside the volume (x from 4 to 6), hence one enter and no exit.
  for (int i = 0; i < 50; ++i) {
    cc.Move({0.1f, -0.01f, 0});
    Steps(1);
  }
  EXPECT_EQ(events, (Strings{"Tutorial enter Player"}));
}

TEST_F(CharacterTest, PushesItselfOutOfGeometryItWasPlacedInside) {
  Floor();
  CharacterController& cc = Character({0, -0.3f, 0});  // feet sunk into the floor
  // One small move has to lift the character by nearly 0.3, though the motion asked for points
  // down.
  cc.Move({0, -0.01f, 0});
  EXPECT_GT(Feet(cc).y, -0.01f);
  EXPECT_TRUE(cc.isGrounded());
}

}  // namespace
}  // namespace phys
