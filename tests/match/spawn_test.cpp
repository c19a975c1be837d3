// The opponents of a match: however the stored level or the opponent list is broken,
// a match starts with its level's count of opponents, or it could never be won.
#include <gtest/gtest.h>

#include <functional>

#include "json/log_capture.hpp"
#include "match/match_fixture.hpp"

namespace {

using game::PlayerPrefsManager;

// levelCheck is the level from which the template may be used: at level 2, the lists below treat 3
// and 99 as too late. A null prefab stands for a character that does not exist.
game::EnemyInfor Template(int id, int levelCheck, const engine::Prefab* prefab) {
  game::EnemyInfor t;
  t.PrefabEnemy = prefab;
  t.typeEnemy = PlayerPrefsManager::TypePlayer::Common;
  t.id = id;
  t.levelCheck = levelCheck;
  return t;
}

class SpawnTest : public match_test::MatchFixture {
 protected:
  // A template that makes a bare object named "Opponent".
  engine::Prefab opponent{"Opponent", [](engine::Engine& e) -> engine::GameObject& {
                            return e.CreateObject("Opponent");
                          }};

  // Destroyed objects can still be in the engine's list, so they are left out of the count.
  int Spawned() const {
    int n = 0;
    for (const auto& o : engine.objects())
      n += o->name() == "Opponent" && !o->isDestroyed();
    return n;
  }
};

class SpawnAtStoredLevel : public SpawnTest, public testing::WithParamInterface<int> {};

// The template with levelCheck 1 is eligible at every level of the list, so a stored level held to
// either end still finds an opponent. No built-in list is set here, so the count of 3 has to come
// from this resource.
TEST_P(SpawnAtStoredLevel, OutsideTheListStillSpawnsTheLevelsOpponents) {
  Build(GetParam(), {100, 0}, 3);
  game::LevelResource resource;
  resource.ListEnemy = {Template(2, 1, &opponent), Template(3, 8, &opponent)};
  level->levelResource = &resource;
  level->SpawnEnemy();
  EXPECT_EQ(controller->AmountEnemy, 3);
  EXPECT_EQ(Spawned(), 3);
}

// 1 and 8 are the ends of the list; 0, -5 and 100 lie outside it.
INSTANTIATE_TEST_SUITE_P(Levels, SpawnAtStoredLevel, testing::Values(0, -5, 1, 8, 100));

struct LoadedList {
  const char* name;
  // The loaded list, given the template of a character that exists.
  std::function<std::vector<game::EnemyInfor>(const engine::Prefab*)> make;
};

class SpawnFromLoadedList : public SpawnTest, public testing::WithParamInterface<LoadedList> {};

// The player wears Rare 1; the built-in list has a template for every level.
TEST_P(SpawnFromLoadedList, WithoutAnEligibleCharacterFallsBackToTheBuiltInList) {
  // Its objects have the same name as the fixture's opponents, so the tag is what tells the two
  // sources apart.
  engine::Prefab builtInOpponent{"BuiltIn", [](engine::Engine& e) -> engine::GameObject& {
                                   engine::GameObject& o = e.CreateObject("Opponent");
                                   o.SetTag("BuiltIn");
                                   return o;
                                 }};
  Build(2, {100, 0}, 3);
  // Id 1 and type Rare together make the worn skin, which the "OnlyThePlayersSkin" list offers as
  // its sole template.
  game::ManagerData::CurrentPlayer(1);
  game::ManagerData::SetPlayerType(PlayerPrefsManager::TypePlayer::Rare);
  game::LevelResource loaded, builtIn;
  loaded.ListEnemy = GetParam().make(&opponent);
  builtIn.ListEnemy = {Template(4, 1, &builtInOpponent)};
  level->levelResource = &loaded;
  level->builtInResource = &builtIn;
  // Capture has to begin before the spawn, or the fallback message would be missed.
  LogCapture log;
  level->SpawnEnemy();
  EXPECT_EQ(controller->AmountEnemy, 3);
  int fromBuiltIn = 0;
  for (const auto& o : engine.objects())
    fromBuiltIn += o->CompareTag("BuiltIn");
  // All three must carry the tag; a mix of loaded and built-in opponents would also give
  // AmountEnemy 3.
  EXPECT_EQ(fromBuiltIn, 3);
  bool said = false;
  for (const std::string& line : log.lines)
    said |= line.find("built-in opponent list") != std::string::npos;
  EXPECT_TRUE(said);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SpawnFromLoadedList,
    testing::Values(
        LoadedList{"Empty", [](const engine::Prefab*) { return std::vector<game::EnemyInfor>{}; }},
        LoadedList{"AllLaterLevels",
                   [](const engine::Prefab* p) {
                     // The stored level is 2, so levels 3 and 99 are both still ahead.
                     return std::vector<game::EnemyInfor>{Template(2, 3, p), Template(3, 99, p)};
                   }},
        LoadedList{"NoCharacters",
                   [](const engine::Prefab*) {
                     // The level fits here; the null prefab alone rules the template out.
                     return std::vector<game::EnemyInfor>{Template(2, 1, nullptr)};
                   }},
        LoadedList{"OnlyThePlayersSkin",
                   [](const engine::Prefab* p) {
                     // Level and prefab are both fine, so only the match with the player's id and
                     // type can exclude this one.
                     game::EnemyInfor own = Template(1, 1, p);
                     own.typeEnemy = PlayerPrefsManager::TypePlayer::Rare;
                     return std::vector<game::EnemyInfor>{own};
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
