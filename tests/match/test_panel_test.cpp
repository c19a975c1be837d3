// The tester's panel: opponents chosen on its toggles replace the level's own in choice
// order, the player's own skin cannot be chosen, unlock all adds the reward list each
// time, and a typed level jumps there held to the list, or changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/toggle.hpp"
#include "game/match/tester_panel.hpp"
#include "json/log_capture.hpp"
#include "match/match_fixture.hpp"

namespace {

using game::PlayerPrefsManager;
using TypePlayer = PlayerPrefsManager::TypePlayer;
using Status = PlayerPrefsManager::Status;

// A fragment is enough to match, so callers name just the part of a message they rely on.
bool Saw(const LogCapture& log, const std::string& text) {
  for (const std::string& line : log.lines) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// The lambda keeps the pointer, not a copy of the text, so `name` must outlive the prefab; string
// literals do. Each object it creates carries the template's name, which is how Spawned and
// SpawnedAt recognise it.
engine::Prefab Named(const char* name) {
  return {name, [name](engine::Engine& e) -> engine::GameObject& { return e.CreateObject(name); }};
}

// The arena at level 2 with two opponents of the template "Own", and the tool.
class PanelArena : public match_test::MatchArena {
 public:
  PanelArena() {
    Build(2, {100, 0}, 2);
    own.ListEnemy.push_back({&ownTemplate, TypePlayer::Common, 1, 1});
    level->levelResource = &own;
    tool = &engine.CreateObject("ToolTest").AddComponent<game::ToolTest>();
  }

  // One toggle with its picker for a template, as the panel builds them.
  game::EnemyPicker& Picker(const engine::Prefab& prefab, TypePlayer type = TypePlayer::Common,
                            int id = 2) {
    // The scope stays open until the picker has its tool and its opponent data, so the whole
    // assembly counts as one build.
    engine::Engine::BuildScope scope(engine);
    auto& o = engine.CreateObject("Picker");
    o.AddComponent<engine::ui::Toggle>();
    auto& picker = o.AddComponent<game::EnemyPicker>();
    picker.toolTest = tool;
    // The picker holds the prefab's address, so the prefab must outlive it. The arena's own
    // members do for the length of a test.
    picker.enemyInfor = {&prefab, type, id, 1};
    return picker;
  }

  // The opponents spawned, by name, in spawn order.
  std::vector<std::string> Spawned() const {
    // The engine's list also holds the floor, the tool and the pickers, hence the filter by name.
    // Spawn order is read from the order of that list.
    std::vector<std::string> names;
    for (const auto& o : engine.objects()) {
      const std::string& n = o->name();
      if (!o->isDestroyed() && (n == "Red" || n == "Blue" || n == "Green" || n == "Own")) {
        names.push_back(n);
      }
    }
    return names;
  }
  // Uses the same filter as Spawned, so index k means the same opponent in both. Returns null when
  // fewer than k + 1 are alive.
  engine::GameObject* SpawnedAt(size_t k) const {
    size_t seen = 0;
    for (const auto& o : engine.objects()) {
      const std::string& n = o->name();
      if (o->isDestroyed() || !(n == "Red" || n == "Blue" || n == "Green" || n == "Own")) continue;
      if (seen++ == k) return o.get();
    }
    return nullptr;
  }

  // Templates are told apart by address, not by name: tests compare `ListPrefabEnemy` with
  // `&a.blue`.
  engine::Prefab red = Named("Red"), blue = Named("Blue"), green = Named("Green");
  engine::Prefab ownTemplate = Named("Own");
  game::LevelResource own;
  game::ToolTest* tool = nullptr;
};

// Flips are applied in the order given. A picker that ends up off is left out of `indices`, so its
// position is not checked.
struct PickCase {
  const char* name;
  std::vector<std::pair<int, bool>> flips;   // picker, new value
  std::vector<std::string> spawned;          // in spawn order
  std::vector<std::pair<int, int>> indices;  // picker, its position among the chosen
};

// Pickers 0 to 3 stand for Red, Blue, Green and Red again.
TEST(TestPanel, ChosenOpponentsReplaceTheLevelsOwnInChoiceOrder) {
  // Switching one off closes the gap, and switching it on again appends it. In "middle off and on
  // again" Red, Blue and Green start at 0, 1 and 2; Blue off moves Green to 1, and Blue on again
  // takes 2, giving Red, Green, Blue.
  const PickCase cases[] = {
      {"none chosen: the level's own", {}, {"Own", "Own"}, {}},
      {"same template on two toggles", {{0, true}, {3, true}}, {"Red", "Red"}, {{0, 0}, {3, 1}}},
      {"first of three off",
       {{0, true}, {1, true}, {2, true}, {0, false}},
       {"Blue", "Green"},
       {{1, 0}, {2, 1}}},
      {"middle off and on again",
       {{0, true}, {1, true}, {2, true}, {1, false}, {1, true}},
       {"Red", "Green", "Blue"},
       {{0, 0}, {2, 1}, {1, 2}}},
      {"last off, then first off",
       {{0, true}, {1, true}, {2, true}, {2, false}, {0, false}},
       {"Blue"},
       {{1, 0}}},
      {"all off again: the level's own",
       {{0, true}, {1, true}, {0, false}, {1, false}},
       {"Own", "Own"},
       {}},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.name);
    PanelArena a;
    std::vector<game::EnemyPicker*> pickers;
    // Pickers 0 and 3 share one prefab address yet must hold separate places among the chosen, 0
    // and 1 when both are on.
    for (const engine::Prefab* p : {&a.red, &a.blue, &a.green, &a.red})
      pickers.push_back(&a.Picker(*p));
    for (auto [k, on] : c.flips)
      pickers[static_cast<size_t>(k)]->Toggle->SetIsOn(on);
    for (auto [k, index] : c.indices)
      EXPECT_EQ(pickers[static_cast<size_t>(k)]->index, index) << "picker " << k;
    // Opponents are spawned here from the choices made so far, so all flips have to come first.
    a.controller->StartConfigMap();
    EXPECT_EQ(a.Spawned(), c.spawned);
    EXPECT_EQ(a.controller->AmountEnemy, static_cast<int>(c.spawned.size()));
    for (size_t k = 0; k < c.spawned.size(); ++k) {
      engine::GameObject* o = a.SpawnedAt(k);
      ASSERT_TRUE(o);
      EXPECT_EQ(o->transform().position(), a.controller->ListWayPoints->at(k)->position())
          << "opponent " << k << " stands on way point " << k;
    }
  }
}

TEST(TestPanel, MoreChosenThanWayPointsSpawnsOnePerPoint) {
  PanelArena a;
  LogCapture log;
  size_t points = a.floor3.wayPoints->GetComponent<game::WayPoints>()->ListWayPoints.size();
  // The `<=` makes one choice more than there are way points. GetEnemy is called directly, without
  // a toggle, so the same template can be added again and again.
  for (size_t k = 0; k <= points; ++k)
    a.tool->GetEnemy(&a.green);
  a.controller->StartConfigMap();
  EXPECT_EQ(a.Spawned().size(), points);
  EXPECT_EQ(a.controller->AmountEnemy, static_cast<int>(points));
  EXPECT_TRUE(Saw(log, "way points"));
}

// The player wears Epic 2: its toggle cannot be switched on, whatever else is unlocked.
TEST(TestPanel, ThePlayersOwnSkinCannotBeChosen) {
  PanelArena a;
  // The lock compares type and id together. Common 2 shares only the id with the worn skin and
  // Epic 3 only the type, so both must stay free.
  game::ManagerData::CurrentPlayer(2);
  game::ManagerData::SetPlayerType(TypePlayer::Epic);
  a.tool->rewardSkins = {{TypePlayer::Epic, 2}, {TypePlayer::Common, 2}};
  a.tool->UnlockAllShop();
  engine::GameObject& panel = a.engine.CreateObject("Panel");
  // The pickers are placed under a hidden panel and then shown together, so they become active
  // with the player's skin already stored.
  panel.SetActive(false);
  game::EnemyPicker& epic2 = a.Picker(a.red, TypePlayer::Epic, 2);
  game::EnemyPicker& common2 = a.Picker(a.blue, TypePlayer::Common, 2);
  game::EnemyPicker& epic3 = a.Picker(a.green, TypePlayer::Epic, 3);
  for (game::EnemyPicker* p : {&epic2, &common2, &epic3})
    p->transform().SetParent(&panel.transform());
  panel.SetActive(true);
  EXPECT_FALSE(epic2.Toggle->interactable);
  EXPECT_TRUE(common2.Toggle->interactable);
  EXPECT_TRUE(epic3.Toggle->interactable);
  engine::ui::PointerEventData tap;
  // Taps go through OnPointerClick rather than SetIsOn because it is the click that a toggle with
  // `interactable` off must ignore.
  epic2.Toggle->OnPointerClick(tap);
  common2.Toggle->OnPointerClick(tap);
  EXPECT_FALSE(epic2.Toggle->isOn());
  EXPECT_EQ(a.tool->ListPrefabEnemy, (std::vector<const engine::Prefab*>{&a.blue}));

  // A new skin on the character: the lock follows it when the panel shows again.
  game::ManagerData::SetPlayerType(TypePlayer::Common);
  // The stored id is still 2, so the worn skin is now Common 2: the lock moves from epic2 to
  // common2.
  panel.SetActive(false);
  panel.SetActive(true);
  EXPECT_TRUE(epic2.Toggle->interactable);
  EXPECT_FALSE(common2.Toggle->interactable);
}

TEST(TestPanel, UnlockAllShopAddsTheRewardListEachTime) {
  PanelArena a;
  // With an argument these calls store a value, without one they read it. Starting from 2 and 1,
  // three rewards a run give 5 and 4 after the first run, then 8 and 7, although the second run
  // unlocks nothing new.
  game::ManagerData::CountUnlocked(2);
  game::ManagerData::CurrentRewardIndex(1);
  a.tool->rewardSkins = {{TypePlayer::Common, 1}, {TypePlayer::Rare, 2}, {TypePlayer::Legend, 6}};
  int refreshed = 0;
  a.tool->refreshShop = [&refreshed] { ++refreshed; };
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    a.tool->UnlockAllShop();
    EXPECT_EQ(game::ManagerData::CountUnlocked(), 2 + 3 * run);
    EXPECT_EQ(game::ManagerData::CurrentRewardIndex(), 1 + 3 * run);
    EXPECT_EQ(refreshed, run);
    for (const game::RewardSkin& s : a.tool->rewardSkins)
      EXPECT_EQ(game::ManagerData::GetPlayerStatus(s.PlayerType, s.id, Status::Unlocked), s.id);
    // Common 2 takes its type from the first reward and its id from the second, so a lookup that
    // matched only one of them would show up here. A skin without the asked status reads as -1.
    EXPECT_EQ(game::ManagerData::GetPlayerStatus(TypePlayer::Common, 2, Status::Unlocked), -1);
  }
}

TEST(TestPanel, SwitchingTheSceneryStoresItAndLeavesTheNextOne) {
  PanelArena a;
  std::vector<engine::GameObject*> sets;
  for (int k = 0; k < 3; ++k)
    sets.push_back(&a.engine.CreateObject("Scenery" + std::to_string(k)));
  auto& controller = a.engine.CreateObject("Sceneries").AddComponent<game::EviromentController>();
  controller.ListEnvironment = sets;
  a.tool->enviromentController = &controller;
  // Current, next and chosen scenery are 0, 2 and 1, all different, so a write to the wrong one
  // cannot pass unnoticed.
  game::ManagerData::CurrentEnvironment(0);
  game::ManagerData::NextEnvironment(2);
  a.tool->GetEnviroment(1);
  EXPECT_FALSE(sets[0]->activeSelf());
  EXPECT_TRUE(sets[1]->activeSelf());
  EXPECT_EQ(game::ManagerData::CurrentEnvironment(), 1);
  EXPECT_EQ(game::ManagerData::NextEnvironment(), 2);
  LogCapture log;
  // With three sets the valid indices are 0 to 2; 3 is the first one past the end and -1 lies
  // below the start. Either must leave set 1 showing and stored.
  for (int bad : {3, -1}) {
    a.tool->GetEnviroment(bad);
    EXPECT_TRUE(sets[1]->activeSelf()) << bad;
    EXPECT_EQ(game::ManagerData::CurrentEnvironment(), 1) << bad;
  }
  EXPECT_TRUE(Saw(log, "no scenery 3"));
}

// A level field and the tool over an arena whose list has 8 levels; "MainMenu" counts
// the loads it gets.
class LevelJump : public PanelArena {
 public:
  LevelJump() {
    auto& o = engine.CreateObject("InputLevel");
    field = &o.AddComponent<engine::ui::InputField>();
    tool->inputLevel = field;
    // The loader captures `this`, so the arena must stay where it was built while scenes can load.
    engine.scenes().Register("MainMenu", [this](engine::Engine&) { ++loads; });
    game::ManagerData::Level(2);
  }
  engine::ui::InputField* field = nullptr;
  int loads = 0;
};

// A stored level of 2 doubles as the sign that no jump happened, so no case here may jump to level
// 2 itself. A null `logged` demands that nothing is logged at all.
struct JumpCase {
  const char* typed;
  int stored;  // after the jump; 2 when nothing changes
  const char* logged;
};

TEST(TestPanel, ATypedLevelIsHeldToTheListAndBadTextChangesNothing) {
  // Numbers outside 1 to 8 are held to the nearer end: 12 gives 8 and -4 gives 1. Text that is not
  // wholly a number leaves level 2. 99999999999 does not fit a 32-bit int and counts as bad text,
  // so it is not held to 8.
  const JumpCase cases[] = {
      {"5", 5, nullptr},
      {" 7 ", 7, nullptr},
      {"+3", 3, nullptr},
      {"8", 8, nullptr},
      {"12", 8, "there is no level 12; loading level 8"},
      {"0", 1, "there is no level 0; loading level 1"},
      {"-4", 1, "there is no level -4"},
      {"", 2, "\"\" is not a level number"},
      {"abc", 2, "\"abc\" is not a level number"},
      {"3x", 2, "\"3x\" is not a level number"},
      {"-", 2, "not a level number"},
      {"+-3", 2, "not a level number"},
      {"1.5", 2, "not a level number"},
      {"99999999999", 2, "not a level number"},
  };
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    LevelJump a;
    a.field->SetText(c.typed);
    // Capture starts after the setup, so the check for an empty log covers LoadLevel alone.
    LogCapture log;
    a.tool->LoadLevel();
    bool jumps = c.stored != 2;
    EXPECT_EQ(game::ManagerData::Level(), c.stored);
    if (c.logged) {
      EXPECT_TRUE(Saw(log, c.logged));
    } else {
      EXPECT_TRUE(log.lines.empty());
    }
    // The load is counted only after two frames have run, which gives the requested scene time to
    // load.
    a.RunSeconds(2.0 / 60);
    EXPECT_EQ(a.loads, jumps ? 1 : 0);
  }
}

TEST(TestPanel, TheLevelFieldTakesTypingThroughInput) {
  LevelJump a;
  // This content type is what makes the field drop the "x"; the field must also be active before
  // typing reaches it.
  a.field->contentType = engine::ui::ContentType::IntegerNumber;
  a.field->ActivateInputField();
  engine::Input* input = engine::Input::Of(a.engine);
  ASSERT_TRUE(input);
  input->PushText("6");
  input->PushText("x");  // not a digit: the field drops it
  // Pushed text waits for a frame, and this single frame delivers both pushes.
  a.RunSeconds(1.0 / 60);
  EXPECT_EQ(a.field->text(), "6");
  a.tool->LoadLevel();
  EXPECT_EQ(game::ManagerData::Level(), 6);
}

}  // namespace
