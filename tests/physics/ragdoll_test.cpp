/*
 * Builds a humanoid bone hierarchy, turns it into a ragdoll and checks it in both states:
 * kinematic bodies that follow the animated bones, and dynamic bodies that fall while their joints
 * hold. Later tests check which colliders of a character may meet: its own parts are ignored by
 * its volumes and by each other, while another character's parts are not. The usual order is to
 * create the rig, call BuildRagdoll, then switch with SetRagdollAnimated and step the world.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include "physics_fixture.hpp"
#include "support/humanoid_rig.hpp"

namespace phys {
namespace {

using HumanoidBone = engine::HumanBodyBones;
using engine::Transform;

using BoneSpec = test_support::RigBone;
constexpr const auto& kRig = test_support::kHumanoidRig;

class RagdollTest : public PhysicsTest {
 protected:
  // Creates the root, an Armature child and the bones of kRig below it, and returns the root. The
  // transforms made so far are kept by name so that later bones can find their parent.
  GameObject& Rig(Vector3 at, float yaw, bool withSpine = true, const char* name = "Opponent") {
    GameObject& root = engine.CreateObject(name);
    root.transform().SetPosition(at);
    root.transform().SetRotation(Quaternion::Euler(0, yaw, 0));
    GameObject& armature = engine.CreateObject("Armature", &root.transform());
    std::map<std::string, Transform*> made;
    for (const BoneSpec& b : kRig) {
      // A parent has to come before its children in kRig, since looking up a name not yet made
      // would yield a null transform. A bone without a parent hangs on the armature.
      Transform* parent = b.parent ? made[b.parent] : &armature.transform();
      if (!withSpine && std::string(b.name) == "Spine") {
        // The missing spine's name stands for its parent, so bones listed under the spine attach
        // one level higher.
        made["Spine"] = parent;
        continue;
      }
      GameObject& bone = engine.CreateObject(b.name, parent);
      Vector3 local = b.local;
      // The chest now hangs directly on the spine's parent, so it is raised by 0.1 there.
      if (!withSpine && std::string(b.name) == "Chest") local.y += 0.1f;
      bone.transform().SetLocalPosition(local);
      made[b.name] = &bone.transform();
    }
    return root;
  }

  // Largest linear speed among the bodies, or 0 if there are none; spin is not counted.
  static float Fastest(const engine::Ragdoll& r) {
    float v = 0;
    for (Rigidbody* b : r.bodies)
      v = std::max(v, b->velocity().magnitude());
    return v;
  }
};

TEST_F(RagdollTest, BuildsElevenBodiesJoinedToTheirParents) {
  GameObject& root = Rig({0, 0, 0}, 0);
  engine::Ragdoll ragdoll = engine::BuildRagdoll(root.transform());
  ASSERT_TRUE(ragdoll.valid());
  EXPECT_EQ(ragdoll.bodies.size(), 11u);
  EXPECT_EQ(ragdoll.colliders.size(), 11u);
  // Each body except the hips is joined to another one, so eleven bodies need ten joints.
  EXPECT_EQ(ragdoll.joints.size(), 10u);
  EXPECT_EQ(ragdoll.hips->name(), "Hips");
  float mass = 0;
  for (Rigidbody* b : ragdoll.bodies) {
    EXPECT_TRUE(b->isKinematic()) << b->name();
    mass += b->mass();
  }
  EXPECT_NEAR(mass, 20, 1e-3f);
  // The chest rides on the spine's body.
  Transform* chest = root.transform().Find("Armature/Hips/Spine/Chest");
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->gameObject().GetComponent<Rigidbody>(), nullptr);
  Steps(1);
  EXPECT_EQ(world.constraintCount(), 10);
}

TEST_F(RagdollTest, AnimatedBodiesFollowTheBonesAndMoveNothing) {
  Floor();
  GameObject& root = Rig({0, 0, 0}, 0);
  engine::Ragdoll ragdoll = engine::BuildRagdoll(root.transform());
  Steps(20);
  Transform& hips = ragdoll.hips->transform();
  ExpectNear(hips.position(), {0, 0.7f, 0}, 1e-5f);
  // Animation moves the rig: the bodies go with it.
  root.transform().SetPosition({3, 0, 0});
  Steps(1);
  engine::RaycastHit hit;
  // The ray runs at the rig's new x of 3, so a hit shows that the collider moved in the physics
  // world and not just the transform.
  ASSERT_TRUE(world.Raycast({3, 0.65f, -5}, Vector3::forward(), 10, &hit));
  EXPECT_EQ(hit.collider->name(), "Hips");
  ExpectNear(hips.position(), {3, 0.7f, 0}, 1e-5f);
}

struct RigCase {
  const char* name;
  float yaw;
  bool withSpine;
};

// GoogleTest finds this by overload and uses it to print the parameter in messages instead of its
// raw bytes.
void PrintTo(const RigCase& c, std::ostream* os) {
  *os << c.name;
}

class RagdollFallTest : public RagdollTest, public ::testing::WithParamInterface<RigCase> {};

TEST_P(RagdollFallTest, SwitchedToRagdollItFallsAndComesToRestInOnePiece) {
  Floor();
  GameObject& root = Rig({1, 0.5f, -2}, GetParam().yaw, GetParam().withSpine);
  engine::Ragdoll ragdoll = engine::BuildRagdoll(root.transform());
  ASSERT_TRUE(ragdoll.valid());
  // Taken before the first step, while the bones still stand as the rig placed them, and compared
  // with the pose after the fall.
  std::map<Transform*, Vector3> rest;
  for (engine::Joint* j : ragdoll.joints)
    rest[&j->transform()] = j->transform().localPosition();
  Steps(2);
  // Has to come before the impulse, because a kinematic body does not respond to forces.
  engine::SetRagdollAnimated(ragdoll, false);
  ragdoll.hips->AddForceAtPosition({12, 40, 0}, ragdoll.hips->transform().position(),
                                   ForceMode::Impulse);
  Steps(300);
  EXPECT_LT(Fastest(ragdoll), 0.3f);
  Transform& hips = ragdoll.hips->transform();
  // The hips start at y 1.2, 0.7 above a root placed at 0.5, so a height below 0.45 means the
  // character has really gone down.
  EXPECT_LT(hips.position().y, 0.45f);
  EXPECT_GT(hips.position().y, 0.0f);
  // Every part still hangs on its parent: each jointed bone's origin sits where
  // the rig put it in its parent bone's frame.
  for (engine::Joint* j : ragdoll.joints) {
    EXPECT_LT(Vector3::Distance(j->transform().localPosition(), rest[&j->transform()]), 0.03f)
        << j->name();
  }
  for (Rigidbody* b : ragdoll.bodies)
    EXPECT_GT(b->transform().position().y, -0.05f) << b->name() << " sank through the floor";
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Rigs, RagdollFallTest,
                         ::testing::Values(RigCase{"Facing", 0, true}, RigCase{"Turned", 90, true},
                                           RigCase{"NoSpine", 30, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RagdollTest, BackToAnimationTheBodiesAreKinematicAndStayPut) {
  Floor();
  GameObject& root = Rig({0, 0, 0}, 0);
  engine::Ragdoll ragdoll = engine::BuildRagdoll(root.transform());
  engine::SetRagdollAnimated(ragdoll, false);
  Steps(60);
  engine::SetRagdollAnimated(ragdoll, true);
  // Recorded after the switch back, so the test demands that the fallen pose is kept, not that the
  // bones return to where the rig put them.
  std::vector<Vector3> before;
  for (Rigidbody* b : ragdoll.bodies) {
    EXPECT_TRUE(b->isKinematic());
    before.push_back(b->transform().position());
  }
  Steps(30);
  for (size_t i = 0; i < ragdoll.bodies.size(); ++i)
    ExpectNear(ragdoll.bodies[i]->transform().position(), before[i], 1e-5f);
  // Speed left over from the fall must be gone as well.
  ExpectNear(ragdoll.hips->velocity(), {}, 1e-6f);
}

TEST_F(RagdollTest, RigWithoutHipsIsLoggedAndGetsNoBodies) {
  LogCapture log;
  GameObject& root = engine.CreateObject("Prop");
  // A child with a bone's name is present, so the build fails for want of the hips and not because
  // the object is empty.
  engine.CreateObject("Spine", &root.transform());
  engine::Ragdoll ragdoll = engine::BuildRagdoll(root.transform());
  EXPECT_FALSE(ragdoll.valid());
  EXPECT_TRUE(ragdoll.bodies.empty());
  EXPECT_TRUE(log.Contains("BuildRagdoll under 'Prop': no bone named Hips"));
  // This test has no floor, so a count of zero shows that the failed build left nothing behind in
  // the world.
  EXPECT_EQ(world.objectCount(), 0);
}

// Records the root object of every collider its trigger meets.
class RootsMet : public engine::Component {
 public:
  // Climbs to the topmost parent and stores its name, so a hit on any bone is recorded as its
  // character. A character appears once for each of its colliders that enters.
  void OnTriggerEnter(Collider& other) override {
    const Transform* t = &other.transform();
    while (t->parent())
      t = t->parent();
    met.push_back(t->gameObject().name());
  }
  std::vector<std::string> met;
};

struct OwnVolumeCase {
  const char* name;
  bool volumeBeforeRagdoll;  // built and stepped before the ragdoll marks its root
};

void PrintTo(const OwnVolumeCase& c, std::ostream* os) {
  *os << c.name;
}

class OwnVolumeTest : public RagdollTest, public ::testing::WithParamInterface<OwnVolumeCase> {
 protected:
  // A trigger capsule around the whole character, on a child of its root.
  RootsMet& HitVolume(GameObject& root) {
    // The capsule is 2 high around y 1, so it covers y 0 to 2. RootsMet sits on the same object as
    // the trigger in order to receive its events.
    GameObject& hit = engine.CreateObject("HitVolume", &root.transform());
    auto& capsule = hit.AddComponent<CapsuleCollider>();
    capsule.SetIsTrigger(true);
    capsule.SetRadius(0.6f);
    capsule.SetHeight(2);
    capsule.SetCenter({0, 1, 0});
    return hit.AddComponent<RootsMet>();
  }
};

// A character's volumes pass over its own bones and its other volume, animated or
// tumbling, and still meet another character standing inside them.
TEST_P(OwnVolumeTest, ACharactersVolumesMeetOthersButNeverItsOwnParts) {
  Floor();
  GameObject& own = Rig({0, 0, 0}, 0, true, "Own");
  RootsMet* hit = nullptr;
  if (GetParam().volumeBeforeRagdoll) {
    hit = &HitVolume(own);
    // Stepping here brings the volume into the simulation before BuildRagdoll runs, so the
    // exclusion must also reach a collider that already existed.
    Steps(1);
  }
  engine::Ragdoll ragdoll = engine::BuildRagdoll(own.transform());
  // A second trigger, on the root itself and not on a child, covering y -0.1 to 0.9.
  auto& rootVolume = own.AddComponent<CapsuleCollider>();
  rootVolume.SetIsTrigger(true);
  rootVolume.SetRadius(0.3f);
  rootVolume.SetHeight(1);
  rootVolume.SetCenter({0, 0.4f, 0});
  RootsMet& onRoot = own.AddComponent<RootsMet>();
  if (!hit) hit = &HitVolume(own);
  GameObject& other = Rig({0.4f, 0, 0}, 90, true, "Other");
  engine::BuildRagdoll(other.transform());
  Steps(3);
  engine::SetRagdollAnimated(ragdoll, false);
  // The met lists are not cleared after the animated steps, so the checks below cover both the
  // animated and the tumbling phase.
  Steps(60);
  for (RootsMet* volume : {hit, &onRoot}) {
    auto met = [&](const char* root) {
      return std::find(volume->met.begin(), volume->met.end(), root) != volume->met.end();
    };
    EXPECT_TRUE(met("Other")) << "the other character stands inside";
    EXPECT_FALSE(met("Own"));
  }
}

INSTANTIATE_TEST_SUITE_P(Order, OwnVolumeTest,
                         ::testing::Values(OwnVolumeCase{"VolumeAfterRagdoll", false},
                                           OwnVolumeCase{"VolumeBeforeRagdoll", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OverlapCase {
  const char* name;
  bool oneCharacter;
  bool pushedApart;
};

void PrintTo(const OverlapCase& c, std::ostream* os) {
  *os << c.name;
}

class BoneOverlapTest : public RagdollTest, public ::testing::WithParamInterface<OverlapCase> {};

// Two overlapping floating bodies: bones of one character pass through each other,
// bodies of two characters push apart.
TEST_P(BoneOverlapTest, BonesOfOneCharacterNeverCollide) {
  GameObject& first = engine.CreateObject("First");
  first.AddComponent<engine::RagdollRoot>();
  // For one character, second is just another name for first, and the address check below keeps it
  // from getting a second RagdollRoot.
  GameObject& second = GetParam().oneCharacter ? first : engine.CreateObject("Second");
  if (&second != &first) second.AddComponent<engine::RagdollRoot>();
  std::vector<GameObject*> bones;
  for (auto [root, x] : {std::pair{&first, -0.2f}, std::pair{&second, 0.2f}}) {
    GameObject& bone = engine.CreateObject("Bone", &root->transform());
    bone.transform().SetPosition({x, 2, 0});
    // Boxes 0.6 wide centred at x -0.2 and 0.2 span -0.5 to 0.1 and -0.1 to 0.5, so they start 0.2
    // deep in each other.
    bone.AddComponent<BoxCollider>().SetSize({0.6f, 0.6f, 0.6f});
    // Without gravity, only contact between the two boxes can change their distance.
    bone.AddComponent<Rigidbody>().SetUseGravity(false);
    bones.push_back(&bone);
  }
  Steps(30);
  float apart =
      Vector3::Distance(bones[0]->transform().position(), bones[1]->transform().position());
  if (GetParam().pushedApart) {
    // Full separation would be 0.6, and 0.05 of remaining overlap is tolerated. Boxes that ignore
    // each other stay at their starting distance of 0.4.
    EXPECT_GT(apart, 0.55f);
  } else {
    EXPECT_NEAR(apart, 0.4f, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Owners, BoneOverlapTest,
                         ::testing::Values(OverlapCase{"OneCharacter", true, false},
                                           OverlapCase{"TwoCharacters", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace phys
