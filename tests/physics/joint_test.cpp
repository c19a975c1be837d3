#include <cmath>

#include "physics_fixture.hpp"

namespace phys {
namespace {

using engine::ConeTwistJoint;
using engine::HingeJoint;

class JointTest : public PhysicsTest {
 protected:
  // A 1-unit bar hanging down from its top end at `top`.
  GameObject& Bar(const char* name, Vector3 top) {
    GameObject& o = engine.CreateObject(name);
    o.transform().SetPosition(top);
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.1f);
    capsule.SetHeight(1);
    capsule.SetCenter({0, -0.5f, 0});
    o.AddComponent<Rigidbody>();
    return o;
  }
};

TEST_F(JointTest, HingedBarSwingsAboutItsAnchorWithinItsLimits) {
  GameObject& bar = Bar("Shin", {0, 5, 0});
  auto& hinge = bar.AddComponent<HingeJoint>();
  hinge.SetAxis({1, 0, 0});
  hinge.SetLimits(0, 60);
  Rigidbody& rb = *bar.GetComponent<Rigidbody>();
  Steps(1);
  ASSERT_TRUE(hinge.isConnected());
  // Kick the lower end forwards (+z): a positive turn about x takes -y to -z, so
  // forwards is below the lower limit and the hinge holds it.
  rb.AddForceAtPosition({0, 0, 2}, {0, 4, 0}, ForceMode::Impulse);
  // One step per 0.02 s lets a fast swing stretch the joint and pass its limit a
  // little before the solver pulls it back.
  float most = 0, least = 0, drift = 0;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    most = std::max(most, hinge.angle());
    least = std::min(least, hinge.angle());
    drift = std::max(drift, (bar.transform().position() - Vector3(0, 5, 0)).magnitude());
  }
  EXPECT_GT(least, -8);
  // Kicked backwards it swings up to the upper limit.
  rb.AddForceAtPosition({0, 0, -6}, {0, 4, 0}, ForceMode::Impulse);
  for (int i = 0; i < 50; ++i) {
    Steps(1);
    most = std::max(most, hinge.angle());
  }
  EXPECT_GT(most, 40);
  EXPECT_LT(most, 80);
  EXPECT_LT(drift, 0.08f);
}

TEST_F(JointTest, ConeTwistKeepsTwoBodiesJoinedAtTheAnchor) {
  GameObject& upper = Bar("Upper", {0, 5, 0});
  upper.GetComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject& lower = Bar("Lower", {0, 4, 0});
  auto& joint = lower.AddComponent<ConeTwistJoint>();
  joint.SetAxis({0, -1, 0});
  joint.SetLimits(45, 45, 10);
  joint.SetConnectedBody(upper.GetComponent<Rigidbody>());
  Steps(1);
  lower.GetComponent<Rigidbody>()->AddForceAtPosition({3, 0, 2}, {0, 3, 0}, ForceMode::Impulse);
  float widest = 0, drift = 0;
  for (int i = 0; i < 150; ++i) {
    Steps(1);
    drift = std::max(drift, (lower.transform().position() - Vector3(0, 4, 0)).magnitude());
    widest = std::max(widest, Vector3::Angle(lower.transform().up(), Vector3::up()));
  }
  EXPECT_GT(widest, 20);
  EXPECT_LT(widest, 55);
  EXPECT_LT(drift, 0.05f);
}

TEST_F(JointTest, JointLetsGoWhenItsConnectedBodyIsDestroyed) {
  GameObject& upper = Bar("Upper", {0, 5, 0});
  upper.GetComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject& lower = Bar("Lower", {0, 4, 0});
  auto& joint = lower.AddComponent<ConeTwistJoint>();
  joint.SetConnectedBody(upper.GetComponent<Rigidbody>());
  Steps(2);
  ASSERT_EQ(world.constraintCount(), 1);
  engine.Destroy(upper);
  Steps(50);
  EXPECT_FALSE(joint.isConnected());
  EXPECT_EQ(world.constraintCount(), 0);
  EXPECT_LT(lower.transform().position().y, 2);
}

// Two bars hanging side by side from the world, gravity off, one of them with its
// joint suspended: that one drifts away under a push, the joint still in place.
TEST_F(JointTest, ASuspendedJointHoldsNothingYetStaysConnected) {
  GameObject& bar = Bar("Bar", {0, 5, 0});
  auto& joint = bar.AddComponent<ConeTwistJoint>();
  joint.SetSuspended(true);
  Rigidbody& rb = *bar.GetComponent<Rigidbody>();
  rb.SetUseGravity(false);
  Steps(1);
  rb.SetVelocity({0, 0, 2});
  Steps(10);
  EXPECT_TRUE(joint.isConnected());
  EXPECT_EQ(world.constraintCount(), 1);
  EXPECT_NEAR(bar.transform().position().z, 0.4f, 0.02f) << "nothing held it";
}

// Suspended while nothing moves them, then resumed: the bars swing exactly as bars
// whose joints were never suspended.
TEST_F(JointTest, AResumedJointHoldsAsOneNeverSuspended) {
  struct Pair {
    GameObject* upper;
    GameObject* lower;
    engine::Joint* joint;
  };
  auto make = [&](float x) {
    GameObject& upper = Bar("Upper", {x, 5, 0});
    upper.AddComponent<HingeJoint>().SetAxis({1, 0, 0});
    GameObject& lower = Bar("Lower", {x, 4, 0});
    auto& joint = lower.AddComponent<ConeTwistJoint>();
    joint.SetAxis({0, -1, 0});
    joint.SetConnectedBody(upper.GetComponent<Rigidbody>());
    for (GameObject* o : {&upper, &lower})
      o->GetComponent<Rigidbody>()->SetUseGravity(false);
    return Pair{&upper, &lower, &joint};
  };
  Pair resumed = make(0), never = make(10);
  resumed.joint->SetSuspended(true);
  resumed.upper->GetComponent<engine::HingeJoint>()->SetSuspended(true);
  Steps(10);
  resumed.joint->SetSuspended(false);
  resumed.upper->GetComponent<engine::HingeJoint>()->SetSuspended(false);
  for (Pair p : {resumed, never}) {
    for (GameObject* o : {p.upper, p.lower})
      o->GetComponent<Rigidbody>()->SetUseGravity(true);
    p.lower->GetComponent<Rigidbody>()->AddForceAtPosition(
        {0, 0, 3}, p.lower->transform().position() + Vector3(0, -1, 0), ForceMode::Impulse);
  }
  float farthest = 0;
  for (int i = 0; i < 60; ++i) {
    Steps(1);
    farthest = std::max(farthest, never.lower->transform().position().z);
    for (auto [a, b] : {std::pair{resumed.upper, never.upper}, {resumed.lower, never.lower}}) {
      ExpectNear(a->transform().position() + Vector3(10, 0, 0), b->transform().position(), 1e-4f);
      EXPECT_LT(Quaternion::Angle(a->transform().rotation(), b->transform().rotation()), 0.01f);
    }
  }
  EXPECT_GT(farthest, 0.2f) << "the push swung them";
}

}  // namespace
}  // namespace phys
