// The app run in-process, headless: the loading scene, "MainMenu" built again for each
// match, the start-of-match interstitial, the tap through the pointer, the tutorial on
// the real arena, the settings menu over the menu, and the quit time stamp.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/session.hpp"
#include "engine/core/main_loop_work.hpp"
#include "engine/core/trace.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/ads/admob_controller.hpp"
#include "game/characters/camera_follow.hpp"
#include "game/characters/enemy_ai_controller.hpp"
#include "game/flow/settings_menu.hpp"
#include "game/flow/tap_buttons.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/match/level.hpp"
#include "game/match/tile_map.hpp"
#include "game/match/tutorial.hpp"
#include "game/startup/init_game.hpp"
#include "game/startup/loading_scene.hpp"
#include "game/state/date_time.hpp"
#include "game/state/manager_data.hpp"
#include "scenes/game_assets.hpp"

namespace flow_test {
namespace {

namespace fs = std::filesystem;
using engine::json::Value;

// Run and RunToMatchScene count on 60 frames a second as well, so the step can't be changed alone.
constexpr double kFrame = 1.0 / 60.0;

// Holds one app session at a time, on a data folder named after the test, with its trace gathered
// in `events`. A test that starts several sessions clears the events and the folder between
// rounds; otherwise First would find an event of an earlier round and stored settings would carry
// over.
class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("tilefall_flow_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    // Set before Start, because the "scene" event of the loading scene is already there when Start
    // returns.
    engine::Trace::SetListener([this](const Value& e) { events.push_back(e); });
  }
  void TearDown() override {
    // The session goes first, while the listener and the folder it may still use exist.
    session.reset();
    engine::Trace::SetListener(nullptr);
    fs::remove_all(dir);
  }

  // With tapAt left at -1 no tap comes by itself, which the settings test relies on when it checks
  // that the match did not start.
  void Start(int level, double tapAt = -1, std::string bot = "none", bool paced = false) {
    app::RunOptions options;
    options.headless = true;
    options.pacedFrames = paced;
    options.dataDir = dir;
    options.seed = 9;
    options.level = level;
    options.tapAt = tapAt;
    options.bot = std::move(bot);
    session = app::Session::Start(options);
    ASSERT_TRUE(session);
  }
  engine::Engine& engine() { return session->engine(); }
  void Run(double seconds) {
    // Rounds to the nearest frame. Run(kFrame) gives 1.5, cut to one frame; without the half, a
    // product just under 1 would run none.
    int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames && !session->Finished(); ++i) {
      engine().RunFrame(kFrame);
      // Follows each engine frame, as the session has its own share of work between frames. A
      // finished session gets no further frames.
      session->AfterFrame();
    }
  }
  // Runs until the next "MainMenu" is up, at most ten seconds.
  void RunToMatchScene() {
    // Waits for one more "scene" event than there are now, whatever its name. Call it after the
    // load is asked for but before the scene is up; called later, it runs its 600 frames and
    // fails.
    size_t seen = Events("scene").size();
    for (int i = 0; i < 600 && Events("scene").size() == seen; ++i)
      Run(kFrame);
    ASSERT_GT(Events("scene").size(), seen);
  }
  void Tap(engine::Vector2 at) {
    auto* input = engine::Input::Of(engine());
    input->PushPointer(engine::PointerEvent::Phase::Down, at);
    // Press and release fall in separate frames, as a finger's would.
    Run(kFrame);
    input->PushPointer(engine::PointerEvent::Phase::Up, at);
    Run(kFrame);
  }
  // The component's object needs a RectTransform. The result serves as a screen point for Tap.
  static engine::Vector2 Centre(engine::Component& c) {
    return c.GetComponent<engine::ui::RectTransform>()->worldRect().center();
  }

  std::vector<Value> Events(const std::string& ev) const {
    std::vector<Value> out;
    for (const auto& e : events) {
      if (e.Find("ev")->AsString() == ev) out.push_back(e);
    }
    return out;
  }
  // The pointer leads into `events`, and further frames may add to that vector and move its
  // storage, so read it before running on. When a name is asked for, the events of that kind must
  // carry a "name".
  const Value* First(const std::string& ev, const std::string& name = "") const {
    for (const auto& e : events) {
      if (e.Find("ev")->AsString() != ev) continue;
      if (!name.empty() && e.Find("name")->AsString() != name) continue;
      return &e;
    }
    return nullptr;
  }
  // A missing event gives -1, so a comparison of times fails instead of reading through a null
  // pointer.
  double T(const Value* e) const { return e ? e->Find("t")->AsFloat() : -1; }
  int LogLines(const std::string& line) const {
    int n = 0;
    for (const auto& e : Events("log"))
      n += e.Find("line")->AsString() == line;
    return n;
  }

  fs::path dir;
  std::vector<Value> events;
  std::unique_ptr<app::Session> session;
};

TEST_F(StartUpTest, LoadingSceneFillsItsBarAndLoadsTheMatchSceneAfterAPause) {
  Start(1);
  ASSERT_TRUE(First("scene"));
  EXPECT_EQ(First("scene")->Find("name")->AsString(), "Loading");
  engine::GameObject* holder = engine().Find("LoadingScene");
  ASSERT_TRUE(holder);
  engine::ui::Image* bar = holder->GetComponent<game::LoadingScene>()->Process;
  ASSERT_TRUE(bar);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
  // The bar shows the art's progress: never back, never past the assets' own figure.
  const scenes::GameAssets* assets = scenes::GameAssets::instance;
  ASSERT_TRUE(assets);
  float shown = 0;
  // Fifteen frames are 0.25 s, short of the 0.3 s at which the load starts, so the loading scene
  // and its bar are still there throughout.
  for (int i = 0; i < 15; ++i) {
    Run(kFrame);
    float now = bar->fillAmount();
    EXPECT_GE(now, shown) << "frame " << i;
    // The bar is scaled by kBarFill, so the art's progress is scaled too before comparing; the
    // 1e-6 allows for float rounding.
    EXPECT_LE(now, game::LoadingScene::kBarFill * assets->LoadProgress() + 1e-6f) << "frame " << i;
    shown = now;
  }
  RunToMatchScene();
  EXPECT_FLOAT_EQ(assets->LoadProgress(), 1) << "complete once the menu is up";
  // The load starts at 0.3 s and the switch follows a frame later.
  EXPECT_NEAR(T(First("scene", "MainMenu")), 0.3 + 2 * kFrame, kFrame + 1e-3);
  game::InitGame* init = game::InitGame::instance;
  ASSERT_TRUE(init);
  engine().scenes().LoadSceneAsync("MainMenu");
  RunToMatchScene();
  EXPECT_EQ(game::InitGame::instance, init) << "kept across loads";
  // The instance pointer alone would not reveal a second InitGame made by the new scene, so the
  // live objects are counted. Destroyed ones may still be listed and are passed over.
  int inits = 0;
  for (const auto& o : engine().objects())
    inits += !o->isDestroyed() && o->GetComponent<game::InitGame>() != nullptr;
  EXPECT_EQ(inits, 1);
}

// Frames of set lengths get the menu at 0.3 s, the art waited for in its first frame; with
// frames paced by the clock a build without threads asks for the menu only once the art
// is made and uploaded, so no frame waits for it.
TEST_F(StartUpTest, TheMenuWaitsForTheArtOnlyWherePacedFramesMakeItBetweenFrames) {
  for (bool paced : {false, true}) {
    SCOPED_TRACE(paced ? "paced frames" : "frames of set lengths");
    events.clear();
    session.reset();
    fs::remove_all(dir);
    Start(1, -1, "none", paced);
    const scenes::GameAssets* assets = scenes::GameAssets::instance;
    ASSERT_TRUE(assets);
    bool readyBeforeTheMenu = false;
    while (!First("scene", "MainMenu") && engine().time().time < 30) {
      // Sampled before each frame, so after the loop it holds the state just ahead of the frame
      // that brought the menu. The 30 s limit ends the loop if the menu never comes.
      readyBeforeTheMenu = assets->ReadyForMenu();
      Run(kFrame);
    }
    ASSERT_TRUE(First("scene", "MainMenu"));
    const double menuAt = T(First("scene", "MainMenu"));
    // Here the moment depends on how long the art takes on the machine, so the time has a lower
    // bound and no upper one.
    if (paced && engine::kWithoutThreads) {
      EXPECT_TRUE(readyBeforeTheMenu) << "the art was ready before the menu's frame";
      EXPECT_GE(menuAt, 0.3 + 2 * kFrame - 1e-3);
    } else {
      // 0.3 s and two frames make about 0.333 s, and one frame of play either way accepts roughly
      // 0.317 to 0.350 s.
      EXPECT_NEAR(menuAt, 0.3 + 2 * kFrame, kFrame + 1e-3);
    }
    EXPECT_FLOAT_EQ(assets->LoadProgress(), 1);
  }
}

TEST_F(StartUpTest, FirstMatchSceneAsksNoStartInterstitialAndTheNextOnesDo) {
  const char* kLine = "==>Inter show before playing";
  for (int removeAds : {0, 1}) {
    SCOPED_TRACE(removeAds);
    events.clear();
    fs::remove_all(dir);
    Start(2);
    // Both the setting and the controller have to be in place before the match scene comes up,
    // since that scene labels the controller. They can't come before Start, which makes the engine
    // and opens the session's data.
    game::ManagerData::RemoveAds(removeAds);
    auto& ads = engine().CreateObject("AdmobController").AddComponent<game::AdmobController>();
    RunToMatchScene();
    Run(0.1);
    EXPECT_FALSE(game::InitGame::instance->isNewSession);
    EXPECT_EQ(LogLines(kLine), 0);
    // The first gameplay scene labels every format "Main Menu"; no start interstitial.
    EXPECT_EQ(ads.adInterPosition, "Main Menu");
    for (int scene = 2; scene <= 3; ++scene) {
      engine().scenes().LoadSceneAsync("MainMenu");
      RunToMatchScene();
      Run(0.1);
      // One line for each match scene after the first: one at scene 2, two at scene 3. It is
      // logged with ads removed as well, so the controller's recorded place is what tells the two
      // cases apart.
      EXPECT_EQ(LogLines(kLine), scene - 1);
      // Asked through the ad controller unless ads are removed.
      EXPECT_EQ(ads.adInterPosition, removeAds ? "Main Menu" : "LevelCompletePanel");
    }
    session.reset();
  }
}

TEST_F(StartUpTest, QuittingStoresTheMomentOfTheQuit) {
  Start(1);
  Run(0.5);
  game::DateTime before = game::DateTime::Now();
  // Stop quits but keeps the session object, and the listener still records what is stored on the
  // way out.
  session->Stop();
  const Value* pref = nullptr;
  // Runs through to the end without a break, so the last value stored under the key is the one
  // checked.
  for (const auto& e : events) {
    if (e.Find("ev")->AsString() == "pref" && e.Find("key")->AsString() == "DateTimeStart")
      pref = &e;
  }
  ASSERT_TRUE(pref);
  auto moment = game::DateTime::FromText(pref->Find("value")->AsString());
  ASSERT_TRUE(moment);
  EXPECT_GE(moment->utcTicks, before.utcTicks);
  // Ticks are 100 ns long, 10,000,000 to the second.
  EXPECT_LT(moment->utcTicks - before.utcTicks, 10'000'000LL * 5) << "within five seconds";
}

TEST_F(StartUpTest, TapAtPressesTheButtonThroughThePointerAsAFingerWould) {
  struct Case {
    bool covered;
    bool tapped;
  };
  for (Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.covered ? "covered" : "free");
    events.clear();
    fs::remove_all(dir);
    Start(2, 0.5);
    RunToMatchScene();
    double menu = engine().frameTime();
    if (c.covered) {
      // Something over the whole screen takes the finger; a press in code would not care.
      auto* canvas = game::ButtonTapToPlay::instance->transform().parent();
      auto& cover = engine::ui::CreateUiObject(engine(), "Cover", canvas);
      cover.Stretch();
      // A fully transparent image still takes the pointer, so the button below is covered without
      // a change to the picture.
      cover.gameObject().AddComponent<engine::ui::Image>().color = engine::Color::clear();
    }
    Run(1.0);
    EXPECT_EQ(First("tap") != nullptr, c.tapped);
    if (c.tapped) {
      // The tap counts at the release: pressed 0.5 s after the menu is up, then held for
      // kHoldFrames frames. The slack of 0.02 s is a little over one frame.
      EXPECT_NEAR(T(First("tap")) - menu, 0.5 + app::PointerTaps::kHoldFrames * kFrame, 0.02);
      EXPECT_FALSE(game::ButtonTapToPlay::instance->gameObject().activeSelf());
    }
    session.reset();
  }
}

TEST_F(StartUpTest, TapStartsTheTutorialOnLevelOneAndTheTurnCycleOtherwise) {
  struct Case {
    int level;
    bool tutorial;
    double firstPaint;
  };
  for (Case c : {Case{1, true, 1.5}, Case{2, false, 3.0}}) {
    SCOPED_TRACE(c.level);
    events.clear();
    fs::remove_all(dir);
    Start(c.level, 0.2);
    // Counted from the start of the app. The menu comes at about 0.33 s and the tap a little over
    // 0.2 s later, so the panel is looked at less than 1.5 s after the tap, before the tutorial's
    // first painting.
    Run(2);
    ASSERT_TRUE(First("tap"));
    game::GamePlayController* controller = game::GamePlayController::instance;
    EXPECT_EQ(controller->TutorialPanel->activeSelf(), c.tutorial);
    EXPECT_TRUE(controller->isStart);
    // Brings the run to 4.5 s, enough for the later of the two first paintings, 3 s after the tap.
    Run(2.5);
    ASSERT_TRUE(First("paint"));
    EXPECT_NEAR(T(First("paint")) - T(First("tap")), c.firstPaint, 1e-3);
    // The ordinary cycle counts down before it paints and the tutorial does not, so a countdown
    // must be missing exactly when the tutorial runs.
    EXPECT_EQ(First("countdown") == nullptr, c.tutorial);
    // The camera flew in and follows.
    EXPECT_TRUE(game::CameraFollow::instance->isCameraStart);
    session.reset();
  }
}

TEST_F(StartUpTest, SettingsMenuTakesItsOwnTapsOverTheMenuAndStoresTheToggle) {
  Start(2);
  RunToMatchScene();
  Run(0.1);
  engine::GameObject* holder = engine().Find("SettingsMenu");
  ASSERT_TRUE(holder);
  auto* menu = holder->GetComponent<game::SettingsMenu>();
  Tap(Centre(*menu->mainButton));
  EXPECT_TRUE(menu->isExpanded);
  // Gives the items time to fan out. The centre of the music item is read for the tap below, and
  // one taken on the way would miss it.
  Run(0.6);
  game::SettingsMenuItems* music = menu->menuItems.at(0);
  EXPECT_GT(Centre(*menu->mainButton).y - Centre(*music).y, 10) << "fanned out downwards";
  Tap(Centre(*music));
  // One tap turns the stored setting from on to 0.
  EXPECT_EQ(game::ManagerData::SettingMusic(), 0);
  EXPECT_EQ(First("tap"), nullptr) << "the match did not start";
  EXPECT_TRUE(game::ButtonTapToPlay::instance->gameObject().activeSelf());
}

// The tutorial on the real arena: the player's character put on the arrow's tile
// drops the floor; the opponents fall, the level is won, a bot moves on from the panel
// and the next "MainMenu" plays level 2.
TEST_F(StartUpTest, TutorialTriggerOnTheArenaDropsTheFloorAndTheWinLeadsToLevelTwo) {
  Start(1, 0.3, "idle");
  RunToMatchScene();
  Run(0.6);
  ASSERT_TRUE(First("tap"));
  // Some 2.3 s after the menu and about 2 s after the tap at 0.3 s, so the painting at 1.5 s has
  // passed and the second screen is up.
  Run(1.7);
  engine::GameObject* arrow = engine().Find("TutorialArrow");
  ASSERT_TRUE(arrow) << "shown with the second screen";
  auto* tile = game::GamePlayController::instance->ListTileMap.at(1);
  engine::GameObject* volume = engine().Find("TutorialTrigger");
  ASSERT_TRUE(volume) << "comes with the arrow";
  EXPECT_NEAR(volume->transform().position().x, tile->transform().position().x, 1e-4);
  EXPECT_NEAR(volume->transform().position().z, tile->transform().position().z, 1e-4);
  EXPECT_EQ(First("fall"), nullptr);
  engine::GameObject* player = engine().FindWithTag("Player");
  ASSERT_TRUE(player);
  // Setting the player on the tile stands in for the walk there, as the idle bot does not make it.
  // The check above shows that no floor had dropped before this.
  player->transform().SetPosition(tile->transform().position());
  Run(0.2);
  ASSERT_TRUE(First("fall"));
  EXPECT_FALSE(engine().Find("TutorialArrow"));
  // An opponent left on the safe tile is pushed off, as the player would.
  for (auto* enemy : game::Level::instance->ListEnemyAIController) {
    engine::Transform& body = enemy->BodyTransform();
    // Within 2 units of the tile's centre an opponent counts as standing on it. The level is won
    // once both are down, so one left there would hold up the win below.
    if (engine::Vector3::Distance(body.position(), tile->transform().position()) < 2) {
      body.SetPosition({12, 1, 12});
    }
  }
  Run(3);
  EXPECT_EQ(Events("death").size(), game::Level::instance->ListEnemyAIController.size());
  ASSERT_TRUE(First("win"));
  EXPECT_EQ(First("win")->Find("level")->AsInt(), 1);
  // Stops at the replay itself, because RunToMatchScene below counts scenes from its call and
  // would miss one that was already up. The limit is ten seconds.
  for (int i = 0; i < 600 && !First("replay"); ++i)
    Run(kFrame);
  ASSERT_TRUE(First("panel", "LevelComplete"));
  ASSERT_TRUE(First("replay"));
  // The bot lets the panel stand for at least kPauseMin before it presses the button.
  EXPECT_GT(T(First("replay")) - T(First("panel", "LevelComplete")), app::PointerTaps::kPauseMin);
  RunToMatchScene();
  EXPECT_EQ(Events("scene").back().Find("name")->AsString(), "MainMenu");
  EXPECT_EQ(game::ManagerData::Level(), 2);
  EXPECT_EQ(Events("reset").size(), 0u) << "level 1 never resets its floor";
}

}  // namespace
}  // namespace flow_test
