// The rating panel and the tester's panel in the real "MainMenu" of a headless run,
// driven only through Input as a finger and a keyboard drive them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/session.hpp"
#include "engine/core/app_identity.hpp"
#include "engine/input/input.hpp"
#include "engine/json/value.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toggle.hpp"
#include "game/characters/enemy_ai_controller.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/match/level.hpp"
#include "game/match/tester_panel.hpp"
#include "game/state/manager_data.hpp"
#include "scenes/game_assets.hpp"

namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;

// A test sets dev if it needs it, calls Start once per session, then pushes input and runs frames
// so the game can react to it. Results are read from the live objects, from ManagerData and from
// the trace file in dir.
class MenuPanels : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    dir = fs::temp_directory_path() / ("tilefall_menu_panels-" + std::to_string(getpid()));
    fs::remove_all(dir);
  }
  // The session goes before the folder it was given for its data and trace. Running this twice is
  // harmless, since an empty pointer resets to nothing and remove_all accepts a missing path; one
  // test calls it itself between cases.
  void TearDown() override {
    session.reset();
    fs::remove_all(dir);
  }

  // Reads dev, so that has to be set beforehand. A failed ASSERT here leaves just this helper, and
  // the calling test carries on.
  void Start(int level, bool testTool, double tapAt = -1) {
    app::RunOptions options;
    options.headless = true;
    options.dataDir = dir;
    options.seed = 5;
    options.level = level;
    options.tapAt = tapAt;
    options.testTool = testTool;
    options.dev = dev;
    options.tracePath = dir / "trace.jsonl";
    session = app::Session::Start(options);
    ASSERT_TRUE(session);
    Run(0.6);  // the loading scene, then "MainMenu" and its first frames
    ASSERT_EQ(session->engine().scenes().activeSceneName(), "MainMenu");
  }
  // Adding 0.5 rounds to the nearest frame, so 0.6 s gives 36 frames and kFrame * 2 gives 2 even
  // if the product lands slightly below the whole number.
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      session->engine().RunFrame(kFrame);
      session->AfterFrame();
    }
  }
  engine::Input& input() { return *engine::Input::Of(session->engine()); }
  // The object of that name, shown or hidden.
  engine::GameObject& Find(const std::string& name) {
    // Destroyed objects can still be in the list, for instance after a scene change, so they are
    // passed over. With duplicate names the first one wins.
    for (const auto& o : session->engine().objects()) {
      if (!o->isDestroyed() && o->name() == name) return *o;
    }
    // The failure does not stop the test; a new empty object is returned so that the reference
    // stays valid.
    ADD_FAILURE() << "no object " << name;
    return session->engine().CreateObject(name);
  }
  // Aims at the centre of the object's rectangle without asking whether it is shown, so a hidden
  // button's place can be tapped too. The point is taken once, and the finger lifts exactly where
  // it went down, two frames later.
  void Tap(const std::string& name) {
    auto* rect = Find(name).GetComponent<engine::ui::RectTransform>();
    ASSERT_TRUE(rect) << name;
    engine::Vector2 at = rect->worldRect().center();
    input().PushPointer(engine::PointerEvent::Phase::Down, at);
    Run(kFrame * 2);
    input().PushPointer(engine::PointerEvent::Phase::Up, at);
    Run(kFrame * 2);
  }
  // Press and release fall in separate frames, so each one is seen by a frame of its own.
  void Key(engine::Key key) {
    input().PushKey(key, true);
    Run(kFrame);
    input().PushKey(key, false);
    Run(kFrame);
  }
  // Reads the file while the session is still running, so it holds what has been written up to
  // this call.
  std::string Trace() const {
    std::ifstream in(dir / "trace.jsonl");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir;
  std::unique_ptr<app::Session> session;
  bool dev = false;
};

// The tester's panel belongs to developers' runs: a player's F2 opens nothing, and its
// buttons, hidden, give no free skins and switch no ads off.
TEST_F(MenuPanels, OnlyADevelopersRunOpensTheTestPanel) {
  struct Case {
    const char* run;
    bool dev, testTool;
    // f2Opens means that F2 has an effect at all; on a panel that is already open the effect is to
    // close it.
    bool openAtStart, f2Opens;
  };
  for (const Case& c :
       {Case{"player", false, false, false, false}, Case{"--dev", true, false, false, true},
        Case{"--test-tool", false, true, true, true}}) {
    SCOPED_TRACE(c.run);
    dev = c.dev;
    Start(2, c.testTool);
    engine::GameObject& panel = Find("ToolTestPanel");
    EXPECT_EQ(panel.activeInHierarchy(), c.openAtStart);
    Key(engine::Key::F2);
    // The two flags combine as an exclusive or: the player stays at false, --dev goes from false
    // to true, and --test-tool goes from true to false.
    EXPECT_EQ(panel.activeInHierarchy(), c.openAtStart != c.f2Opens);
    Key(engine::Key::F2);
    EXPECT_EQ(panel.activeInHierarchy(), c.openAtStart);
    // Skipped for --test-tool, where the panel is open again by now and its buttons would really
    // act.
    if (!c.openAtStart) {
      int unlocked = game::ManagerData::CountUnlocked();
      Tap("ButtonToolRemoveAds");
      Tap("ButtonToolUnlockAll");
      EXPECT_EQ(game::ManagerData::RemoveAds(), 0);
      EXPECT_EQ(game::ManagerData::CountUnlocked(), unlocked);
    }
    EXPECT_FALSE(Find("RatePanel").activeInHierarchy()) << "level 2 is before the first prompt";
    // Ends the session and wipes its stored settings, so the next case starts fresh. The panel
    // reference is dead from here on.
    TearDown();
  }
}

TEST_F(MenuPanels, TheTestPanelsButtonsReachTheGame) {
  Start(2, true);
  int rewardSkins = static_cast<int>(game::ToolTest::instance->rewardSkins.size());
  ASSERT_GT(rewardSkins, 0);
  Tap("ButtonToolRemoveAds");
  EXPECT_EQ(game::ManagerData::RemoveAds(), 1);
  int unlocked = game::ManagerData::CountUnlocked();
  Tap("ButtonToolUnlockAll");
  // The sum is exact only because none of the reward skins is unlocked at the start of a fresh
  // run.
  EXPECT_EQ(game::ManagerData::CountUnlocked(), unlocked + rewardSkins);
  Tap("ButtonToolScenery3");
  // Button names count sceneries from 1 while the stored index counts from 0, so Scenery3 is
  // stored as 2.
  EXPECT_EQ(game::ManagerData::CurrentEnvironment(), 2);
  std::string trace = Trace();
  for (const char* button : {"ButtonToolRemoveAds", "ButtonToolUnlockAll", "ButtonToolScenery3"})
    EXPECT_NE(trace.find(std::string(R"("button":")") + button + '"'), std::string::npos) << button;
}

TEST_F(MenuPanels, ALevelTypedIntoTheOpenTestPanelIsHeldToTheListAndPlayed) {
  Start(2, true);
  ASSERT_TRUE(Find("ToolTestPanel").activeInHierarchy());
  int levels = static_cast<int>(scenes::GameAssets::instance->levels.LevelData.size());
  // With more than three levels, ending on the last one cannot be confused with level 2, where the
  // run began.
  ASSERT_GT(levels, 3);
  // The tap gives the field the focus, so the text pushed next lands in it.
  Tap("InputLevel");
  input().PushText("9999");
  Run(kFrame);
  Tap("ButtonToolLoadLevel");
  Run(0.2);
  EXPECT_EQ(game::ManagerData::Level(), levels);
  ASSERT_TRUE(game::Level::instance);
  EXPECT_EQ(game::Level::instance->LevelNumber(), levels);
  // The instance is read again after the jump instead of keeping a pointer from before it.
  ASSERT_TRUE(game::ToolTest::instance);
  EXPECT_TRUE(game::ToolTest::instance->panel->activeInHierarchy()) << "open across the jump";
  std::string trace = Trace();
  EXPECT_NE(trace.find(R"("button":"ButtonToolLoadLevel")"), std::string::npos);
  // The trace keeps both numbers: 9999 as typed and the level it was held to.
  EXPECT_NE(trace.find(R"("ev":"level_jump","typed":9999,"level":)" + std::to_string(levels)),
            std::string::npos);
}

TEST_F(MenuPanels, OpponentsPickedOnThePanelAreTheMatchsOpponents) {
  Start(2, true, 1.5);
  game::ToolTest& tool = *game::ToolTest::instance;
  int templates = 0;
  // Adds 1 for each entry that has a prefab; entries without one get no picker.
  for (const game::EnemyInfor& e : scenes::GameAssets::instance->levelResource.ListEnemy)
    templates += e.PrefabEnemy != nullptr;
  EXPECT_EQ(static_cast<int>(tool.ListEnemyPicker.size()), templates);
  // The player starts in Rare 1: that toggle is locked.
  auto* own = Find("PickerRare1").GetComponent<engine::ui::Toggle>();
  EXPECT_FALSE(own->interactable);
  // Five taps leave two picks: the locked Rare 1 ignores its tap, Epic 4 goes on and off again,
  // and Common 2 and Legend 6 stay. The names below also check that the opponents appear in the
  // order picked.
  Tap("PickerRare1");
  Tap("PickerEpic4");
  Tap("PickerCommon2");
  Tap("PickerEpic4");
  Tap("PickerLegend6");
  ASSERT_EQ(tool.ListPrefabEnemy.size(), 2u);
  Run(2.5);  // the open panel leaves the automatic tap to play its place
  ASSERT_TRUE(game::GamePlayController::instance->isStart);
  EXPECT_EQ(game::GamePlayController::instance->AmountEnemy, 2);
  std::vector<std::string> names;
  for (auto* enemy : game::Level::instance->ListEnemyAIController)
    names.push_back(enemy->gameObject().name());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_NE(names[0].find("Common2"), std::string::npos) << names[0];
  EXPECT_NE(names[1].find("Legend6"), std::string::npos) << names[1];
}

TEST_F(MenuPanels, TheRatingPanelOpensAtLevelThreeAndSendsThePlayerToTheStore) {
  Start(3, false);
  engine::GameObject& panel = Find("RatePanel");
  ASSERT_TRUE(panel.activeInHierarchy());
  // Lets the opening animation finish, so the buttons are at their final places when Tap measures
  // them.
  Run(0.4);
  Tap("ButtonRate");
  EXPECT_TRUE(panel.activeInHierarchy()) << "no star chosen yet";
  Tap("ButtonStar4");
  for (int star = 1; star <= 5; ++star) {
    engine::Transform& button = Find("ButtonStar" + std::to_string(star)).transform();
    ASSERT_FALSE(button.children().empty());
    // A star's first child is the picture that shows it as chosen; after a tap on star 4 it is on
    // for stars 1 to 4 and off for star 5.
    engine::GameObject& chosen = button.children().front()->gameObject();
    EXPECT_EQ(chosen.activeSelf(), star <= 4) << "star " << star;
  }
  Tap("ButtonRate");
  EXPECT_FALSE(panel.activeInHierarchy());
  EXPECT_EQ(game::ManagerData::CheckRated(), 1);
  std::string trace = Trace();
  EXPECT_NE(trace.find("open URL market://details?id=" + std::string(engine::kAppIdentifier)),
            std::string::npos);
  EXPECT_NE(trace.find(R"("button":"ButtonStar4")"), std::string::npos);
}

// A run that taps to play by itself closes the prompt first and still taps at its moment.
TEST_F(MenuPanels, AnAutomaticRunClosesThePromptAndTapsToPlayOnTime) {
  Start(3, false, 1.0);
  Run(1.5);
  EXPECT_FALSE(Find("RatePanel").activeInHierarchy());
  EXPECT_EQ(game::ManagerData::CheckRated(), 0) << "closed, not rated";
  ASSERT_TRUE(game::GamePlayController::instance->isStart);
  // If the tap is missing from the trace, the difference is zero or negative and the last check
  // fails.
  double menu = -1, tap = -1;
  std::istringstream lines(Trace());
  for (std::string line; std::getline(lines, line);) {
    auto e = engine::json::Value::Parse(line);
    if (!e) continue;
    std::string ev = e->Find("ev")->AsString();
    if (ev == "scene" && e->Find("name")->AsString() == "MainMenu") menu = e->Find("t")->AsFloat();
    if (ev == "tap") tap = e->Find("t")->AsFloat();
  }
  EXPECT_NE(Trace().find(R"("button":"ButtonRateClose")"), std::string::npos);
  // Accepts a tap from 1.00 to 1.10 s after the scene event, so it may come a few frames late but
  // not early.
  EXPECT_NEAR(tap - menu, 1.05, 0.05);
}

}  // namespace
