#include "physics_fixture.hpp"

namespace phys {
namespace {

using Strings = std::vector<std::string>;

class BoundsTest : public PhysicsTest {
 protected:
  Strings events;
};

// An object that stays put for a while, then moves onto another, rests there, leaves
// and comes back: each move is met at the new place, and resting keeps the pair.
struct MoverCase {
  const char* name;
  bool moverIsTrigger;  // else a kinematic body moved into a still trigger volume
};

void PrintTo(const MoverCase& c, std::ostream* os) {
  *os << c.name;
}

class MoverTest : public BoundsTest, public ::testing::WithParamInterface<MoverCase> {};

TEST_P(MoverTest, MovesAreMetWhereTheyEndAndRestingKeepsThePair) {
  const Vector3 away{6, 0.5f, 0}, onto{0, 0.5f, 0};
  GameObject* mover = nullptr;
  if (GetParam().moverIsTrigger) {
    Floor();
    Ball("Ball", onto);
    mover = &Volume("Mover", away, {1, 1, 1}, "Untagged");
    mover->AddComponent<TriggerLog>(events);
  } else {
    Volume("Volume", onto, {1, 1, 1}, "Untagged").AddComponent<TriggerLog>(events);
    mover = &Crate("Mover", away, {0.5f, 0.5f, 0.5f});
    mover->GetComponent<Rigidbody>()->SetIsKinematic(true);
  }
  const std::string other = GetParam().moverIsTrigger ? "Ball" : "Mover";
  const std::string self = GetParam().moverIsTrigger ? "Mover" : "Volume";
  Steps(5);
  EXPECT_TRUE(events.empty());
  mover->transform().SetPosition(onto);
  Steps(1);
  EXPECT_EQ(events, (Strings{self + " enter " + other})) << "met where it moved to";
  Steps(5);
  EXPECT_EQ(events.size(), 1u) << "resting keeps the pair";
  mover->transform().SetPosition(away);
  Steps(1);
  mover->transform().SetPosition(onto);
  Steps(1);
  EXPECT_EQ(events,
            (Strings{self + " enter " + other, self + " exit " + other, self + " enter " + other}));
}

INSTANTIATE_TEST_SUITE_P(Movers, MoverTest,
                         ::testing::Values(MoverCase{"TriggerOverABall", true},
                                           MoverCase{"KinematicIntoAVolume", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A body with collisions off is moved while it meets nothing; switched on, it is met
// where it is.
TEST_F(BoundsTest, ABodySwitchedOnIsMetWhereItWasMoved) {
  Volume("Volume", {0, 0.5f, 0}, {1, 1, 1}, "Untagged").AddComponent<TriggerLog>(events);
  GameObject& crate = Crate("Crate", {6, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
  Rigidbody& rb = *crate.GetComponent<Rigidbody>();
  rb.SetUseGravity(false);
  rb.SetDetectCollisions(false);
  Steps(3);
  crate.transform().SetPosition({0, 0.5f, 0});
  Steps(3);
  EXPECT_TRUE(events.empty());
  rb.SetDetectCollisions(true);
  Steps(1);
  EXPECT_EQ(events, (Strings{"Volume enter Crate"}));
}

// A ball rests on a kinematic slab that then drops a little, less than the broadphase
// keeps the pair for: the old contact goes with the gap, so the ball falls freely.
TEST_F(BoundsTest, AGapOpenedUnderARestingBallLeavesNoContact) {
  GameObject& slab = Crate("Slab", {0, -0.1f, 0}, {4, 0.2f, 4});
  slab.GetComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject& ball = Ball("Ball", {0, 0.5f, 0});
  Steps(10);
  Rigidbody& rb = *ball.GetComponent<Rigidbody>();
  ASSERT_NEAR(rb.velocity().y, 0, 0.05f) << "at rest on the slab";
  slab.transform().SetPosition({0, -0.18f, 0});
  Steps(3);
  EXPECT_NEAR(rb.velocity().y, -9.81f * 0.06f, 0.02f) << "falling freely";
}

}  // namespace
}  // namespace phys
