/*
 * Stands a body on each of nine tiles, runs the match through its first fall, and checks that
 * exactly the bodies off the safe tiles reached the kill volume. The safe tiles are read from the
 * match's own paint event, so the test does not depend on which ones were drawn.
 */
#include <gtest/gtest.h>

#include "match_fixture.hpp"

namespace match_test {
namespace {

// A standing body that notes when it enters the kill volume.
class Standing : public engine::Component {
 public:
  bool died = false;
  void OnTriggerEnter(engine::Collider& other) override {
    if (other.CompareTag("DieCollider")) died = true;
  }
};

class FallingScenarioTest : public MatchFixture {};

TEST_F(FallingScenarioTest, AfterTheFirstFallExactlyTheBodiesOffTheSafeTilesAreInTheKillVolume) {
  Build(2, {100, 0});
  std::vector<Standing*> bodies;
  for (int t = 0; t < 9; ++t) {
    engine::Vector3 top = floor3.tiles[t]->transform().position();
    auto& o = engine.CreateObject("stander");
    o.transform().SetPosition(top + engine::Vector3{0, 1.0f, 0});
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize({0.6f, 1.6f, 0.6f});
    auto& body = o.AddComponent<engine::Rigidbody>();
    // Keeps the body upright, so it cannot tip over and roll off a tile that stays.
    body.SetFreezeRotation(true);
    bodies.push_back(&o.AddComponent<Standing>());
  }
  RunSeconds(1.0);
  controller->StartConfigMap();
  RunSeconds(3.1);
  auto safe = Ints(*Events("paint").at(0).Find("safe"));
  ASSERT_EQ(safe.size(), 2u);
  RunSeconds(5.5);  // the fall at 6.3 s from the tap, 2.3 s to drop
  // By now 3.1 + 5.5 = 8.6 s have passed since StartConfigMap. A second fall would drop further
  // bodies and spoil the comparison.
  ASSERT_EQ(Events("fall").size(), 1u);
  for (int t = 0; t < 9; ++t) {
    bool isSafe = std::find(safe.begin(), safe.end(), t) != safe.end();
    EXPECT_EQ(bodies[t]->died, !isSafe) << "tile " << t;
  }
}

}  // namespace
}  // namespace match_test
