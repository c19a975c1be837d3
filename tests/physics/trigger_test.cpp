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

enum class Shape { Box, Sphere, Capsule };

// A collider of the shape reaching `half` from its centre along x.
Collider& AddShape(GameObject& o, Shape shape, float half) {
  switch (shape) {
    case Shape::Box: {
      auto& box = o.AddComponent<BoxCollider>();
      box.SetSize({2 * half, 1.2f, 1.2f});
      return box;
    }
    case Shape::Sphere: {
      auto& sphere = o.AddComponent<SphereCollider>();
      sphere.SetRadius(half);
      return sphere;
    }
    case Shape::Capsule: {
      auto& capsule = o.AddComponent<CapsuleCollider>();
      capsule.SetRadius(half);
      capsule.SetHeight(2);
      return capsule;
    }
  }
  return o.AddComponent<BoxCollider>();
}

struct ShapePair {
  const char* name;
  Shape volume;
  Shape body;
};

void PrintTo(const ShapePair& c, std::ostream* os) {
  *os << c.name;
}

class TriggerShapeTest : public TriggerTest, public ::testing::WithParamInterface<ShapePair> {};

// A kinematic body moved towards a volume face on, a little at a time: it enters
// once the gap closes and not a step before, and leaves once it opens again.
TEST_P(TriggerShapeTest, EntersWhenTheShapesMeetAndLeavesWhenTheyPart) {
  constexpr float kVolumeHalf = 0.8f, kBodyHalf = 0.3f;
  GameObject& volume = engine.CreateObject("Volume");
  AddShape(volume, GetParam().volume, kVolumeHalf).SetIsTrigger(true);
  volume.AddComponent<TriggerLog>(events);
  GameObject& body = engine.CreateObject("Body");
  AddShape(body, GetParam().body, kBodyHalf);
  body.AddComponent<Rigidbody>().SetIsKinematic(true);
  const float touching = kVolumeHalf + kBodyHalf;
  for (float gap : {0.1f, 0.03f}) {
    body.transform().SetPosition({touching + gap, 0, 0});
    Steps(2);
    EXPECT_TRUE(events.empty()) << "apart by " << gap;
  }
  body.transform().SetPosition({touching - 0.03f, 0, 0});
  Steps(2);
  EXPECT_EQ(events, (Strings{"Volume enter Body"}));
  body.transform().SetPosition({0.1f, 0, 0});  // deep inside
  Steps(2);
  body.transform().SetPosition({touching + 0.03f, 0, 0});
  Steps(2);
  EXPECT_EQ(events, (Strings{"Volume enter Body", "Volume exit Body"}));
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerShapeTest,
    ::testing::Values(ShapePair{"BoxVolumeBox", Shape::Box, Shape::Box},
                      ShapePair{"BoxVolumeSphere", Shape::Box, Shape::Sphere},
                      ShapePair{"BoxVolumeCapsule", Shape::Box, Shape::Capsule},
                      ShapePair{"SphereVolumeBox", Shape::Sphere, Shape::Box},
                      ShapePair{"SphereVolumeCapsule", Shape::Sphere, Shape::Capsule},
                      ShapePair{"CapsuleVolumeBox", Shape::Capsule, Shape::Box},
                      ShapePair{"CapsuleVolumeSphere", Shape::Capsule, Shape::Sphere},
                      ShapePair{"CapsuleVolumeCapsule", Shape::Capsule, Shape::Capsule}),
    [](const auto& info) { return std::string(info.param.name); });

// A capsule volume near a static box, tilted and placed so the answer turns on one
// part of the capsule: an end, the middle, a point between, or none though every
// face plane of the box leaves it near. A box's edges and corners are rounded by its
// margin (0.04 for a unit cube, 0.02 for the 0.2 wide slab), as Bullet's own contacts
// count them.
struct CapsuleNearBox {
  const char* name;
  Vector3 boxSize;
  Vector3 at;
  float tiltZ;  // degrees; 90 lays the capsule along x
  float height;
  bool touches;
};

void PrintTo(const CapsuleNearBox& c, std::ostream* os) {
  *os << c.name;
}

class CapsuleBoxTest : public TriggerTest, public ::testing::WithParamInterface<CapsuleNearBox> {};

TEST_P(CapsuleBoxTest, EntersExactlyWhenTheCapsuleReachesTheBox) {
  const CapsuleNearBox& c = GetParam();
  GameObject& box = engine.CreateObject("Box");
  box.AddComponent<BoxCollider>().SetSize(c.boxSize);
  GameObject& volume = engine.CreateObject("Volume");
  volume.transform().SetPosition(c.at);
  volume.transform().SetRotation(Quaternion::Euler(0, 0, c.tiltZ));
  auto& capsule = volume.AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.3f);
  capsule.SetHeight(c.height);
  capsule.SetIsTrigger(true);
  volume.AddComponent<TriggerLog>(events);
  Steps(2);
  EXPECT_EQ(events, c.touches ? Strings{"Volume enter Box"} : Strings{});
}

INSTANTIATE_TEST_SUITE_P(
    Poses, CapsuleBoxTest,
    ::testing::Values(
        // Upright over a unit cube, the lower end 0.02 into the top face, then 0.03 above.
        CapsuleNearBox{"EndDipsIn", {1, 1, 1}, {0, 1.28f, 0}, 0, 1.6f, true},
        CapsuleNearBox{"EndJustAbove", {1, 1, 1}, {0, 1.33f, 0}, 0, 1.6f, false},
        // Tilted by 45 degrees, the lower end 0.03 above the top face (upright it would
        // reach in).
        CapsuleNearBox{"TiltedEndJustAbove", {1, 1, 1}, {0, 1.18f, 0}, 45, 1.6f, false},
        // Lying across a thin slab: only the middle of the capsule reaches it.
        CapsuleNearBox{"MiddleOnSlab", {0.2f, 1, 1}, {0, 0.78f, 0}, 90, 3, true},
        // Lying with a point between its middle and an end over the slab.
        CapsuleNearBox{"QuarterOnSlab", {0.2f, 1, 1}, {-0.6f, 0.78f, 0}, 90, 3, true},
        // Upright by a vertical edge of the cube: near each face plane on its own, yet
        // 0.07 from the rounded edge.
        CapsuleNearBox{"BesideAnEdge", {1, 1, 1}, {0.75f, 0, 0.75f}, 0, 1.6f, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace phys
