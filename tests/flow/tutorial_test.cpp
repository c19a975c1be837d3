// The tutorial of level 1 on a real arena: its screens' timeline, the bobbing arrow and
// the trigger volume that drops the floor once, for the player only.
#include "game/match/tutorial.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "match/match_fixture.hpp"

namespace flow_test {
namespace {

using engine::GameObject;
using engine::Vector3;

// Builds a level 1 arena and adds the tutorial's panel, two step screens and arrow by hand, all
// inactive, then wires them into the Tutorial component and the controller. Tests start the
// sequence through the controller, or switch the arrow on directly, and step time with RunSeconds.
// They judge the outcome from object state and from the recorded events. The trigger volume and
// the moving bodies exist only in the test that asks for them.
class TutorialTest : public match_test::MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    Build(1, {100, 0});
    panel = &engine.CreateObject("TutorialPanel");
    panel->SetActive(false);
    tutorial = &panel->AddComponent<game::Tutorial>();
    step1 = &Hidden("TutorialStep1", &panel->transform());
    step2 = &Hidden("TutorialStep2", &panel->transform());
    arrow = &Hidden("TutorialArrow", nullptr);
    arrow->transform().SetPosition(Tile1() + Vector3{0, 2, 0});
    arrowBob = &arrow->AddComponent<game::TutorialArrow>();
    tutorial->TutorialStep1 = step1;
    tutorial->TutorialStep2 = step2;
    tutorial->Arrow = arrow;
    controller->TutorialPanel = panel;
    RunSeconds(0.1);
  }

  GameObject& Hidden(const char* name, engine::Transform* parent) {
    GameObject& o = engine.CreateObject(name, parent);
    o.SetActive(false);
    return o;
  }
  // Read afresh at each call. Tile 1 is the safe tile, absent from the fall list, so positions
  // taken from it still hold after the floor drops.
  Vector3 Tile1() const { return floor3.tiles[1]->transform().position(); }
  // A body that drifts nowhere by itself, moved by hand.
  GameObject& Body(const char* tag, Vector3 at) {
    GameObject& o = engine.CreateObject(tag);
    o.SetTag(tag);
    o.transform().SetPosition(at);
    o.AddComponent<engine::SphereCollider>().SetRadius(0.4f);
    o.AddComponent<engine::Rigidbody>().SetUseGravity(false);
    return o;
  }
  game::TutorialTrigger& Trigger() {
    GameObject& volume = engine.CreateObject("TutorialTrigger");
    volume.transform().SetPosition(Tile1() + Vector3{0, 1, 0});
    auto& box = volume.AddComponent<engine::BoxCollider>();
    // Centred 1 above the tile, the box spans 0.3 below to 2.3 above it and 0.8 to each side. A
    // body of radius 0.4 placed 0.8 up is inside when over the tile and well outside at 6 units
    // away.
    box.SetSize({1.6f, 2.6f, 1.6f});
    box.SetIsTrigger(true);
    auto& trigger = volume.AddComponent<game::TutorialTrigger>();
    trigger.Tutorial = panel;
    return trigger;
  }
  // Returns the time of the first matching event, or -1 if there is none. An empty name matches
  // any; events whose "shown" is false are skipped, while those without that field count.
  double FirstTime(const std::string& ev, const std::string& name = "") const {
    for (const auto& e : events) {
      if (e.Find("ev")->AsString() != ev) continue;
      if (!name.empty() && e.Find("name")->AsString() != name) continue;
      if (const auto* shown = e.Find("shown"); shown && !shown->AsBool()) continue;
      return e.Find("t")->AsFloat();
    }
    return -1;
  }

  GameObject* panel = nullptr;
  game::Tutorial* tutorial = nullptr;
  GameObject *step1 = nullptr, *step2 = nullptr, *arrow = nullptr;
  game::TutorialArrow* arrowBob = nullptr;
};

TEST_F(TutorialTest, SecondScreenAndArrowComeExactlyOnePointSixSecondsAfterTheTap) {
  double tap = engine.frameTime();
  controller->StartConfigMapTutorial();
  EXPECT_TRUE(controller->isStart);
  EXPECT_TRUE(step1->activeSelf());
  // Stops one frame short of 1.5 s, so the next single frame must be the one that paints.
  RunSeconds(1.5 - 1.0 / 60);
  EXPECT_EQ(Events("paint").size(), 0u);
  RunSeconds(1.0 / 60);
  ASSERT_EQ(Events("paint").size(), 1u);
  EXPECT_EQ(Ints(*Events("paint")[0].Find("safe")), std::vector<int>{1});
  EXPECT_EQ(Events("paint")[0].Find("decoy")->size(), 2u);
  EXPECT_EQ(Events("countdown").size(), 0u) << "no countdown in the tutorial";
  // Brings the total to one frame short of 1.6 s; the screens swap on the frame after.
  RunSeconds(0.1 - 1.0 / 60);
  EXPECT_TRUE(step1->activeSelf());
  EXPECT_FALSE(step2->activeSelf());
  RunSeconds(1.0 / 60);
  EXPECT_FALSE(step1->activeSelf());
  EXPECT_TRUE(step2->activeSelf());
  EXPECT_TRUE(arrow->activeSelf());
  EXPECT_NEAR(FirstTime("panel", "TutorialStep2") - tap, 1.6, 1e-3);
  // No floor falls by time alone.
  RunSeconds(10);
  EXPECT_EQ(Events("fall").size(), 0u);
}

TEST_F(TutorialTest, ArrowBobsUpAndDownEveryPointEightSeconds) {
  // Set before activation, since secondPos is expected to lie this far above originPos once the
  // first frame has run.
  arrowBob->highdistance = 0.75f;
  arrow->SetActive(true);
  RunSeconds(1.0 / 60);
  const Vector3 origin = arrowBob->originPos;
  EXPECT_NEAR(Vector3::Distance(arrowBob->secondPos, origin + Vector3{0, 0.75f, 0}), 0, 1e-5);
  // The second cycle would expose drift left over from the first return.
  for (int cycle = 0; cycle < 2; ++cycle) {
    RunSeconds(0.4);
    EXPECT_NEAR(arrow->transform().position().y, origin.y + 0.75f, 1e-3);
    RunSeconds(0.4);
    EXPECT_NEAR(arrow->transform().position().y, origin.y, 1e-3);
  }
}

TEST_F(TutorialTest, TriggerDropsTheFloorOnceAndOnlyForThePlayer) {
  game::TutorialTrigger& trigger = Trigger();
  controller->StartConfigMapTutorial();
  // Past the 1.6 s mark, so the second screen and the arrow are already up.
  RunSeconds(1.7);
  ASSERT_TRUE(arrow->activeSelf());
  GameObject& enemy = Body("Enemy", Tile1() + Vector3{6, 0.8f, 0});
  GameObject& player = Body("Player", Tile1() + Vector3{-6, 0.8f, 0});
  // Both bodies spend some frames outside the volume, making each later move a real entry.
  RunSeconds(0.1);
  enemy.transform().SetPosition(Tile1() + Vector3{0, 0.8f, 0});
  RunSeconds(0.1);
  EXPECT_FALSE(trigger.isDetectionPlayer);
  EXPECT_EQ(Events("fall").size(), 0u);

  player.transform().SetPosition(Tile1() + Vector3{0.2f, 0.8f, 0});
  RunSeconds(0.1);
  EXPECT_TRUE(trigger.isDetectionPlayer);
  ASSERT_EQ(Events("fall").size(), 1u);
  // Every tile of the nine except the safe one, 1.
  EXPECT_EQ(Ints(*Events("fall")[0].Find("tiles")), (std::vector<int>{0, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(arrow->activeSelf()) << "the arrow goes with the tutorial";

  // Leaves the volume first, so that coming back is a new entry rather than a continued stay.
  player.transform().SetPosition(Tile1() + Vector3{-6, 0.8f, 0});
  RunSeconds(0.1);
  player.transform().SetPosition(Tile1() + Vector3{0, 0.8f, 0});
  RunSeconds(0.1);
  EXPECT_EQ(Events("fall").size(), 1u) << "a second entry does nothing";
  // Level 1 never brings its floor back.
  RunSeconds(8);
  EXPECT_EQ(Events("reset").size(), 0u);
  EXPECT_LT(floor3.tiles[0]->transform().position().y, -1);
}

}  // namespace
}  // namespace flow_test
