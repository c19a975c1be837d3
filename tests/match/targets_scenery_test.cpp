/*
 * Checks where opponents are sent to stand and which scenery set a level shows. The target tests
 * replace the controller's list of target tiles by hand and ask many times over, so that a
 * position that varies from call to call is still held to its limits. The scenery tests store a
 * level and set numbers, let the level choose, and compare the stored numbers with the set that is
 * active.
 */
#include <gtest/gtest.h>

#include "game/characters/enemy_ai_controller.hpp"
#include "match_fixture.hpp"

namespace match_test {
namespace {

using engine::Vector3;

class TargetTest : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    Build(2, {100, 0});
    // The tests read the controller's tile and way point lists, which Build does not assign
    // itself, so a few frames run first.
    RunSeconds(0.1);
    body = &engine.CreateObject("body").transform();
  }
  engine::Transform* body = nullptr;
};

// Tiles 0 and 8 are opposite corners of the 3x3 floor. The farther one is listed first, so taking
// the head of the list would fail.
TEST_F(TargetTest, NearestSafeTileWithinOneUnitAtItsHeight) {
  engine::Transform& near = controller->ListTileMap[0]->transform();
  engine::Transform& far = controller->ListTileMap[8]->transform();
  controller->ListTarget = {&far, &near};
  body->SetPosition(near.position() + Vector3{0.5f, 3, 0});
  for (int i = 0; i < 200; ++i) {
    game::TargetAI t = controller->GetTarget(*body);
    ASSERT_TRUE(t.isRightTarget);
    ASSERT_TRUE(t.isNewTurnTarget);
    EXPECT_LE(std::abs(t.target.x - near.position().x), 1.0f);
    EXPECT_LE(std::abs(t.target.z - near.position().z), 1.0f);
    // The body hovers 3 units up, but the target must take its height from the tile.
    EXPECT_EQ(t.target.y, near.position().y);
  }
}

TEST_F(TargetTest, TiesGoToTheTilePaintedFirst) {
  engine::Transform& a = controller->ListTileMap[3]->transform();
  engine::Transform& b = controller->ListTileMap[5]->transform();
  // Tiles 3 and 5 are the two ends of the middle row, 4 units apart in x with the same z, so the
  // midpoint is over tile 4.
  body->SetPosition((a.position() + b.position()) * 0.5f);  // equally near both
  controller->ListTarget = {&b, &a};
  for (int i = 0; i < 50; ++i) {
    Vector3 t = controller->GetTarget(*body).target;
    // Checking x is enough: ranges of 1 unit around tiles 4 units apart cannot overlap.
    EXPECT_LE(std::abs(t.x - b.position().x), 1.0f);
  }
}

TEST_F(TargetTest, WithoutSafeTilesTheTargetIsExactlyAWayPoint) {
  controller->ClearListTarget();
  ASSERT_NE(controller->ListWayPoints, nullptr);
  for (int i = 0; i < 50; ++i) {
    game::TargetAI t = controller->GetTarget(*body);
    EXPECT_FALSE(t.isRightTarget);
    bool onPoint = false;
    // Exact equality is intended, as a way point target gets none of the spread allowed around a
    // tile.
    for (auto* p : *controller->ListWayPoints)
      onPoint |= p->position() == t.target;
    EXPECT_TRUE(onPoint);
  }
}

// The dead opponent's record must keep its initial false, which shows that it was passed over.
TEST_F(TargetTest, HandOutSkipsTheDeadAndGivesEveryLivingOneANewRecord) {
  auto& alive = engine.CreateObject("alive").AddComponent<game::EnemyAIController>();
  auto& dead = engine.CreateObject("dead").AddComponent<game::EnemyAIController>();
  dead.isDie = true;
  level->ListEnemyAIController = {&alive, &dead};
  level->ConfigNewTurnTarget();
  EXPECT_TRUE(alive.targetAI.isNewTurnTarget);
  EXPECT_FALSE(dead.targetAI.isNewTurnTarget);
}

class SceneryTest : public MatchFixture {
 protected:
  // Six hidden scenery sets.
  void BuildScenery() {
    engine::Engine::BuildScope scope(engine);
    auto& holder = engine.CreateObject("Scenery");
    auto& sets = holder.AddComponent<game::EviromentController>();
    for (int k = 0; k < 6; ++k) {
      auto& set = engine.CreateObject("set", &holder.transform());
      set.SetActive(false);
      sets.ListEnvironment.push_back(&set);
    }
    shown = &sets;
  }
  // Gives the lowest active set, or -1 when all are hidden; a second active set would go
  // unnoticed.
  int Shown() const {
    for (int k = 0; k < 6; ++k) {
      if (shown->ListEnvironment[k]->activeSelf()) return k;
    }
    return -1;
  }
  game::EviromentController* shown = nullptr;
};

TEST_F(SceneryTest, FreshInstallPicksTwoDifferentSetsAndLevelFiveMovesOn) {
  Build(1, {100, 0});
  BuildScenery();
  level->enviromentController = shown;
  // -1 in both means that nothing has been chosen yet, as on a first start.
  game::ManagerData::CurrentEnvironment(-1);
  game::ManagerData::NextEnvironment(-1);
  level->ConfigEnviroment();
  int current = game::ManagerData::CurrentEnvironment();
  int next = game::ManagerData::NextEnvironment();
  EXPECT_EQ(Shown(), current);
  EXPECT_NE(current, next);
  EXPECT_GE(next, 0);

  // Levels 2 to 4 keep the set chosen at level 1.
  for (int storedLevel : {2, 3, 4}) {
    game::ManagerData::Level(storedLevel);
    level->ConfigEnviroment();
    EXPECT_EQ(game::ManagerData::CurrentEnvironment(), current);
  }
  // At level 5 the stored next set becomes the current one, and a different next set is drawn.
  game::ManagerData::Level(5);
  level->ConfigEnviroment();
  EXPECT_EQ(game::ManagerData::CurrentEnvironment(), next);
  EXPECT_NE(game::ManagerData::NextEnvironment(), next);
  EXPECT_TRUE(shown->ListEnvironment[next]->activeSelf());
}

// A number out of range goes to 0, not to the nearest end: 8 gives 0 rather than 7.
TEST_F(SceneryTest, PlatformClampKeepsOneToSevenAndMapsTheRestToZero) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {7, 7}, {8, 0}, {-1, 0}};
  for (auto [in, out] : cases)
    EXPECT_EQ(game::Level::GetPlatform(in), out) << in;
}

}  // namespace
}  // namespace match_test
