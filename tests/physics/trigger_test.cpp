#include "physics_fixture.hpp"

namespace phys {
namespace {

using Strings = std::vector<std::string>;

class TriggerTest : public PhysicsTest {
 protected:
  // A ball resting on the floor inside a volume, both logging their events.
  GameObject& BallInVolume() {
    Floor();
    GameObject& volume = Volume("Volume", {0, 1, 0}, {4, 2, 4}, "Ground");
    volume.AddComponent<TriggerLog>(events);
    GameObject& ball = Ball("Ball", {0, 0.5f, 0});
    ball.AddComponent<TriggerLog>(events);
    Steps(3);
    EXPECT_EQ(events, (Strings{"Volume enter Ball", "Ball enter Volume"}));
    events.clear();
    return ball;
  }
  Strings events;
};

TEST_F(TriggerTest, BallRollingThroughAVolumeEntersThenLeavesOnBothSides) {
  Floor();
  Volume("Volume", {0, 1, 0}, {2, 2, 2}, "Ground").AddComponent<TriggerLog>(events);
  GameObject& ball = Ball("Ball", {-4, 0.5f, 0});
  ball.AddComponent<TriggerLog>(events);
  ball.GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
  Steps(100);
  EXPECT_GT(ball.transform().position().x, 3);
  EXPECT_EQ(events, (Strings{"Volume enter Ball", "Ball enter Volume", "Volume exit Ball",
                             "Ball exit Volume"}));
}

TEST_F(TriggerTest, HandlerSeesTheOtherCollidersObjectTagAndComponents) {
  struct Probe : engine::Component {
    std::string seen;
    void OnTriggerEnter(Collider& other) override {
      seen = other.gameObject().tag() + (other.CompareTag("DieCollider") ? " yes" : " no") +
             (other.GetComponent<BoxCollider>() ? " box" : "");
    }
  };
  Volume("KillVolume", {0, -5, 0}, {10, 2, 10}, "DieCollider");
  Probe& probe = Ball("Ball", {0, 0, 0}).AddComponent<Probe>();
  Steps(80);
  EXPECT_EQ(probe.seen, "DieCollider yes box");
}

TEST_F(TriggerTest, BoundsOverlapWithoutContactIsNoEnter) {
  // The ball's box corner reaches into the volume's bounds; the ball does not.
  Volume("Volume", {0, 0, 0}, {2, 2, 2}, "Ground").AddComponent<TriggerLog>(events);
  GameObject& ball = Ball("Ball", {1.5f, 1.5f, 1.5f});
  ball.GetComponent<Rigidbody>()->SetUseGravity(false);
  Steps(10);
  EXPECT_TRUE(events.empty());
  ball.transform().SetPosition({1.2f, 0, 0});
  Steps(2);
  EXPECT_EQ(events, (Strings{"Volume enter Ball"}));
}

struct Removal {
  const char* name;
  void (*remove)(Engine&, GameObject& ball);
  void (*restore)(GameObject& ball);  // null: gone for good
  bool objectStays;                   // the ball's other components still hear it
};

void PrintTo(const Removal& r, std::ostream* os) {
  *os << r.name;
}

class TriggerRemovalTest : public TriggerTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(TriggerRemovalTest, ColliderLeavingTheWorldInsideAVolumeLeaves) {
  GameObject& ball = BallInVolume();
  GetParam().remove(engine, ball);
  Steps(2);
  Strings leave{"Volume exit Ball"};
  if (GetParam().objectStays) leave.push_back("Ball exit Volume");
  EXPECT_EQ(events, leave);
  if (!GetParam().restore) return;
  events.clear();
  GetParam().restore(ball);
  Steps(2);
  EXPECT_EQ(events, (Strings{"Volume enter Ball", "Ball enter Volume"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerRemovalTest,
    ::testing::Values(
        Removal{"DisableCollider",
                [](Engine&, GameObject& b) { b.GetComponent<SphereCollider>()->SetEnabled(false); },
                [](GameObject& b) { b.GetComponent<SphereCollider>()->SetEnabled(true); }, true},
        Removal{"DeactivateObject", [](Engine&, GameObject& b) { b.SetActive(false); },
                [](GameObject& b) { b.SetActive(true); }, false},
        Removal{"DestroyObject", [](Engine& e, GameObject& b) { e.Destroy(b); }, nullptr, false},
        Removal{"DestroyCollider",
                [](Engine& e, GameObject& b) { e.Destroy(*b.GetComponent<SphereCollider>()); },
                nullptr, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, DisabledThenDestroyedBeforeTheNextStepStillLeavesOnce) {
  GameObject& ball = BallInVolume();
  ball.GetComponent<SphereCollider>()->SetEnabled(false);
  engine.Destroy(ball);
  engine.RunFrame(0);  // frees the ball without a fixed step
  EXPECT_EQ(events, (Strings{"Volume exit Ball"}));
  Steps(3);
  EXPECT_EQ(events, (Strings{"Volume exit Ball"}));
}

TEST_F(TriggerTest, EachColliderOfOneCharacterIsReported) {
  Volume("Volume", {0, 1, 0}, {4, 2, 4}, "Ground").AddComponent<TriggerLog>(events);
  GameObject& character = engine.CreateObject("Character");
  character.transform().SetPosition({10, 1, 0});
  for (const char* limb : {"LeftFoot", "RightFoot"}) {
    GameObject& part = engine.CreateObject(limb, &character.transform());
    part.transform().SetLocalPosition({limb[0] == 'L' ? -0.3f : 0.3f, 0, 0});
    part.AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
    part.AddComponent<Rigidbody>().SetIsKinematic(true);
  }
  Steps(2);
  character.transform().SetPosition({0, 1, 0});
  Steps(2);
  std::sort(events.begin(), events.end());
  EXPECT_EQ(events, (Strings{"Volume enter LeftFoot", "Volume enter RightFoot"}));
}

TEST_F(TriggerTest, StaticVolumeReportsKinematicBodiesAndCharacters) {
  Volume("Volume", {0, 1, 0}, {4, 2, 4}, "Ground").AddComponent<TriggerLog>(events);
  Crate("Tile", {0, 0.5f, 0}).GetComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject& player = engine.CreateObject("Player");
  player.transform().SetPosition({1, 0, 1});
  player.AddComponent<CharacterController>().SetCenter({0, 1, 0});
  Steps(2);
  std::sort(events.begin(), events.end());
  EXPECT_EQ(events, (Strings{"Volume enter Player", "Volume enter Tile"}));
}

TEST_F(TriggerTest, LeavesComeBeforeEntersSoSwappingGroundKeepsAnObjectGrounded) {
  // The floor's common collider comes back as the tile under a character goes
  // off, in one step: a single "on ground" flag must end up set.
  struct GroundFlag : engine::Component {
    bool isGround = false;
    void OnTriggerEnter(Collider& other) override {
      if (other.CompareTag("Ground")) isGround = true;
    }
    void OnTriggerExit(Collider& other) override {
      if (other.CompareTag("Ground")) isGround = false;
    }
  };
  GameObject& tile = Volume("Tile", {0, 0, 0}, {2, 1, 2}, "Ground");
  GameObject& floor = Volume("FloorCollider", {0, 0, 0}, {8, 1, 8}, "Ground");
  floor.SetActive(false);
  GameObject& feet = engine.CreateObject("Feet");
  feet.AddComponent<SphereCollider>().SetRadius(0.3f);
  feet.AddComponent<Rigidbody>().SetIsKinematic(true);
  GroundFlag& flag = feet.AddComponent<GroundFlag>();
  Steps(2);
  ASSERT_TRUE(flag.isGround);
  for (int order = 0; order < 2; ++order) {
    if (order == 0) {
      tile.GetComponent<BoxCollider>()->SetEnabled(false);
      floor.SetActive(true);
    } else {
      floor.SetActive(false);
      tile.GetComponent<BoxCollider>()->SetEnabled(true);
    }
    Steps(1);
    EXPECT_TRUE(flag.isGround) << "swap " << order;
  }
}

TEST_F(TriggerTest, HandlersMaySwitchOffOrDestroyCollidersWhileEventsAreDelivered) {
  // On entering, the volume switches the first visitor's collider off and
  // destroys the second; both still get a matching leave and nothing dangles.
  struct Bouncer : engine::Component {
    Strings& log;
    explicit Bouncer(Strings& l) : log(l) {}
    void OnTriggerEnter(Collider& other) override {
      log.push_back("enter " + other.name());
      if (other.name() == "A") other.SetEnabled(false);
      if (other.name() == "B") engine().Destroy(other.gameObject());
    }
    void OnTriggerExit(Collider& other) override { log.push_back("exit " + other.name()); }
  };
  Volume("Volume", {0, 0, 0}, {4, 4, 4}, "Untagged").AddComponent<Bouncer>(events);
  for (const char* name : {"A", "B", "C"}) {
    GameObject& o = Ball(name, {0, 0, 0}, 0.2f);
    o.GetComponent<Rigidbody>()->SetUseGravity(false);
  }
  Steps(3);
  EXPECT_EQ(events, (Strings{"enter A", "enter B", "enter C", "exit A", "exit B"}));
}

}  // namespace
}  // namespace phys
