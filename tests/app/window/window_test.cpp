// The game in a real window (run under xvfb-run), driven by SDL events pushed into the
// window's queue as the desktop makes them: Space and taps reach only the topmost screen
// (an ad's card, the pause panel), and the app-open ad follows the window coming back
// from being minimised or hidden, not a change of focus, and never another full-screen ad.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/screen_saver.hpp"
#include "app/session.hpp"
#include "engine/core/trace.hpp"
#include "engine/json/value.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "engine/window/window_events.hpp"
#include "game/ads/admob_controller.hpp"
#include "game/flow/pause_menu.hpp"
#include "game/flow/settings_menu.hpp"
#include "game/flow/tap_buttons.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/state/manager_data.hpp"
#include "scenes/ad_screen.hpp"

namespace {

// One window for the whole program: X windows opened and closed in quick turns now and
// then find no X server.
engine::Window* sharedWindow = nullptr;

class SharedWindowEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (std::getenv("DISPLAY")) sharedWindow = engine::Window::Open().release();
  }
  void TearDown() override {
    delete sharedWindow;
    sharedWindow = nullptr;
  }
};
[[maybe_unused]] ::testing::Environment* const kSharedWindow =
    ::testing::AddGlobalTestEnvironment(new SharedWindowEnvironment);

// One "press" or "ad" trace event.
struct Seen {
  std::string ev, what;  // press: the button; ad: what happened and the format
  bool adUp = false;     // an ad's card was on the screen as it happened
};

class DesktopWindow : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr double kCloseAfter = 0.3;  // seconds before an ad's close button shows

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
    ASSERT_NE(sharedWindow, nullptr);
    dir = std::filesystem::temp_directory_path() /
          ("tilefall_desktop_window-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
  }
  void TearDown() override {
    events.reset();
    session.reset();
    engine::Trace::SetListener(nullptr);
    std::filesystem::remove_all(dir);
  }

  void Start(app::RunOptions options) {
    options.seed = 12;
    options.tapAt = -1;
    options.dataDir = dir;
    session = app::Session::Start(options);
    ASSERT_TRUE(session);
    renderer = session->engine().GetSystem<engine::GlRenderer>();
    ASSERT_NE(renderer, nullptr);
    // What the desktop said to the window before (another window took the focus) is
    // not this test's: it starts in a window that has the focus.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    events = std::make_unique<engine::WindowEvents>(*sharedWindow, session->engine());
    // After the pump: its developer overlay listens to the trace too.
    engine::Trace::SetListener([this](const engine::json::Value& line) { Note(line); });
  }
  void StartWithAds(int level) {
    app::RunOptions options;
    options.level = level;
    platform::LocalAdSettings ads;
    ads.latency = 0.1;
    ads.closeButtonAfter = kCloseAfter;
    options.ads = ads;
    Start(options);
  }
  void StartAtTheMenuWithoutAds(int level) {
    app::RunOptions options;
    options.level = level;
    options.adsOff = true;
    Start(options);
    RunUntil(AtTheMenu, "the menu");
  }
  void Note(const engine::json::Value& line) {
    std::string ev = line.Find("ev")->AsString();
    bool adUp = scenes::AdScreen::instance && scenes::AdScreen::instance->visibleCard();
    if (ev == "press") seen.push_back({ev, line.Find("button")->AsString(), adUp});
    if (ev == "ad") {
      seen.push_back(
          {ev, line.Find("what")->AsString() + " " + line.Find("format")->AsString(), adUp});
    }
  }
  std::vector<std::string> Presses() const {
    std::vector<std::string> out;
    for (const Seen& s : seen)
      if (s.ev == "press") out.push_back(s.what);
    return out;
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (const Seen& s : seen)
      n += s.ev == "ad" && s.what == what;
    return n;
  }

  // Frames as the windowed runner makes them: the window's events, then the frame.
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      events->Poll();
      session->engine().RunFrame(kFrame);
      session->AfterFrame();
      app::FollowMatchWithScreenSaver(*sharedWindow, session->engine());
      renderer->Present();
      sharedWindow->Swap();
    }
  }
  // Frames until `ready`, at most 30 s of them, then a few more: the art is made on
  // workers in real time, so the menu takes a varying number of frames to come.
  void RunUntil(const std::function<bool()>& ready, const char* what) {
    for (int i = 0; i < 60 * 30 && !ready(); ++i)
      Run(kFrame);
    ASSERT_TRUE(ready()) << what;
    Run(0.2);
  }
  static bool AtTheMenu() {
    auto* c = game::GamePlayController::instance;
    return c && game::ButtonTapToPlay::instance;
  }
  void RunToTheMenuWithAds() {
    RunUntil(
        [] {
          auto* ads = game::AdmobController::instance;
          return AtTheMenu() && ads && ads->IsAdAvailable() && ads->adInterstitial &&
                 ads->adInterstitial->IsLoaded();
        },
        "the menu with its ads loaded");
  }
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(sharedWindow->handle());
    e.window.event = what;
    Push(e);
    Run(kFrame);
  }
  void Key(SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(sharedWindow->handle());
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    Push(e);
    Run(kFrame);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    Push(e);
    Run(2 * kFrame);
  }
  // A left click at a point of the screen (UI points: from the bottom left).
  void Click(engine::Vector2 at) {
    int w = 0, h = 0;
    SDL_GetWindowSize(sharedWindow->handle(), &w, &h);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(sharedWindow->handle());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(at.x);
    e.button.y = h - static_cast<int>(at.y);
    Push(e);
    Run(3 * kFrame);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    Push(e);
    Run(2 * kFrame);
  }
  void Click(const engine::GameObject& o) {
    Click(o.GetComponent<engine::ui::RectTransform>()->worldRect().center());
  }
  engine::GameObject* Lookup(const std::string& name) {
    for (const auto& o : session->engine().objects()) {
      if (o->name() == name && !o->isDestroyed() && o->activeInHierarchy()) return o.get();
    }
    return nullptr;
  }
  bool Started() const {
    auto* c = game::GamePlayController::instance;
    return c && c->isStart;
  }
  // A full-screen interstitial over the menu, asked for as a scene's start asks for one.
  void ShowInterstitial() {
    game::ManagerData::timeIntervalInter(0);  // no gap to wait for
    auto* ads = game::AdmobController::instance;
    ASSERT_TRUE(ads && ads->adInterstitial && ads->adInterstitial->IsLoaded());
    ads->ActionInter([] {}, "Main Menu");
    Run(2 * kFrame);
    ASSERT_TRUE(scenes::AdScreen::instance->visibleCard());
  }
  void CloseAd() {
    Run(kCloseAfter + 0.1);
    engine::ui::Button* close = scenes::AdScreen::instance->visibleCloseButton();
    ASSERT_NE(close, nullptr);
    Click(close->gameObject());
    Run(0.2);
    ASSERT_FALSE(scenes::AdScreen::instance->visibleCard());
  }

  std::filesystem::path dir;
  std::unique_ptr<app::Session> session;
  std::unique_ptr<engine::WindowEvents> events;
  engine::GlRenderer* renderer = nullptr;
  std::vector<Seen> seen;
};

TEST_F(DesktopWindow, SpaceUnderAnInterstitialPressesNothingAndStartsTheMatchOnceItCloses) {
  StartWithAds(2);
  RunToTheMenuWithAds();
  ShowInterstitial();
  for (SDL_Scancode key : {SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN})
    Key(key);
  Run(0.2);
  EXPECT_FALSE(Started()) << "the keys went through the ad to tap to play";
  EXPECT_EQ(Presses(), std::vector<std::string>{});
  CloseAd();
  EXPECT_FALSE(Started()) << "closing the ad is no tap to play";
  Key(SDL_SCANCODE_SPACE);
  EXPECT_TRUE(Started()) << "Space presses tap to play once nothing covers it";
  EXPECT_EQ(Presses(),
            (std::vector<std::string>{scenes::AdScreen::kCloseButton, "ButtonTapToPlay"}));
}

// A click on the dim around the pause panel reaches nothing under it; Space then presses
// the panel's own button, not tap to play.
TEST_F(DesktopWindow, ClicksUnderThePausePanelPressNothing) {
  StartAtTheMenuWithoutAds(2);
  engine::GameObject* holder = session->engine().Find("SettingsMenu");
  ASSERT_TRUE(holder);
  auto* settings = holder->GetComponent<game::SettingsMenu>();
  ASSERT_TRUE(settings && settings->mainButton);
  engine::GameObject* tapLabel = nullptr;
  for (const auto& o : session->engine().objects()) {
    auto* text = o->GetComponent<engine::ui::Text>();
    if (text && text->text == "TAP TO PLAY") tapLabel = o.get();
  }
  ASSERT_NE(tapLabel, nullptr);
  Key(SDL_SCANCODE_ESCAPE);
  ASSERT_TRUE(game::PauseMenu::instance->isOpen());
  for (const engine::GameObject* under : {tapLabel, &settings->mainButton->gameObject()}) {
    SCOPED_TRACE(under->name());
    Click(*under);
    Run(0.3);
    EXPECT_EQ(Presses(), std::vector<std::string>{});
    EXPECT_TRUE(game::PauseMenu::instance->isOpen());
  }
  EXPECT_FALSE(settings->isExpanded);
  EXPECT_FALSE(Started());
  Key(SDL_SCANCODE_SPACE);
  EXPECT_EQ(Presses(), std::vector<std::string>{"ButtonResume"});
  EXPECT_FALSE(game::PauseMenu::instance->isOpen());
  Run(0.3);
  EXPECT_FALSE(Started()) << "the Space that resumed went to the panel alone";
}

// The desktop's screensaver waits while the match is played, and only then: the menu,
// the pause panel, a window out of focus and the end of the match all let it run.
TEST_F(DesktopWindow, TheScreenSaverWaitsOnlyWhileTheMatchIsPlayed) {
  StartAtTheMenuWithoutAds(2);
  const auto saverRuns = [] { return SDL_IsScreenSaverEnabled() == SDL_TRUE; };
  EXPECT_TRUE(saverRuns()) << "in the menu";
  Key(SDL_SCANCODE_SPACE);
  ASSERT_TRUE(Started());
  Run(0.2);
  EXPECT_FALSE(saverRuns()) << "in the match";
  Key(SDL_SCANCODE_ESCAPE);
  ASSERT_TRUE(game::PauseMenu::instance->isOpen());
  EXPECT_TRUE(saverRuns()) << "under the pause panel";
  Key(SDL_SCANCODE_ESCAPE);
  ASSERT_FALSE(game::PauseMenu::instance->isOpen());
  Run(0.2);
  EXPECT_FALSE(saverRuns()) << "back in the match";
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Run(0.2);
  EXPECT_TRUE(saverRuns()) << "out of focus";
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Run(0.2);
  EXPECT_FALSE(saverRuns()) << "in focus again";
  auto* match = game::GamePlayController::instance;
  match->AmountEnemy = 1;
  match->CheckWin();  // the last opponent falls
  Run(0.2);
  EXPECT_TRUE(saverRuns()) << "the match is won";
}

struct AwayCase {
  const char* name;
  std::vector<Uint8> leave, back;  // window events
  int appOpenShows;
};

class Away : public DesktopWindow, public ::testing::WithParamInterface<AwayCase> {};

// The app-open ad follows a return to the screen, not a return of the focus, and the
// resume after it shows none.
TEST_P(Away, AppOpenAdFollowsOnlyAReturnToTheScreen) {
  StartWithAds(2);
  RunToTheMenuWithAds();
  for (Uint8 e : GetParam().leave)
    WindowEvent(e);
  Run(0.2);
  EXPECT_TRUE(events->paused());
  for (Uint8 e : GetParam().back)
    WindowEvent(e);
  EXPECT_FALSE(events->paused());
  Run(0.2);
  if (scenes::AdScreen::instance->visibleCard()) CloseAd();
  Run(0.3);  // the resume that ends the app-open ad shows none
  EXPECT_EQ(Count("show app_open"), GetParam().appOpenShows);
}

INSTANTIATE_TEST_SUITE_P(
    Window, Away,
    ::testing::Values(
        AwayCase{"FocusChange", {SDL_WINDOWEVENT_FOCUS_LOST}, {SDL_WINDOWEVENT_FOCUS_GAINED}, 0},
        AwayCase{"Minimised",
                 {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED},
                 {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED},
                 1},
        AwayCase{
            "MinimisedKeepingTheFocus", {SDL_WINDOWEVENT_MINIMIZED}, {SDL_WINDOWEVENT_RESTORED}, 1},
        AwayCase{"Hidden",
                 {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_FOCUS_LOST},
                 {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_FOCUS_GAINED},
                 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Minimised while an interstitial shows: no app-open ad over it, none right after it, and
// the next minimise shows one again.
TEST_F(DesktopWindow, NoAppOpenAdOverOrRightAfterAnInterstitial) {
  StartWithAds(2);
  RunToTheMenuWithAds();
  ShowInterstitial();
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  Run(0.2);
  WindowEvent(SDL_WINDOWEVENT_RESTORED);
  Run(0.2);
  CloseAd();
  Run(0.3);
  EXPECT_EQ(Count("show app_open"), 0);
  EXPECT_FALSE(game::AdmobController::instance->isShowingAd);
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  WindowEvent(SDL_WINDOWEVENT_RESTORED);
  Run(0.2);
  EXPECT_EQ(Count("show app_open"), 1);
  for (const Seen& s : seen) {
    if (s.what == "show app_open") {
      EXPECT_FALSE(s.adUp) << "shown over another ad";
    }
  }
}

// --screenshot T fires at game time T, which stands still while the window is away: a run
// that loses the focus from 0.5 s to 2.5 s of run time saves its 1.5 s picture at 1.5 s of
// game time, a second after it came back.
TEST(WindowRun, ScreenshotsComeAtGameTime) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("tilefall_screenshot_run-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string cmd = std::string(TILEFALL_BINARY) + " --seed 3 --ads off --seconds 4" +
                    " --focus-loss 0.5:2 --screenshot 1.5:" + (dir / "shot.png").string() +
                    " --data-dir " + (dir / "data").string() + " --trace " +
                    (dir / "trace.jsonl").string() + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
  double savedAt = -1;
  std::ifstream trace(dir / "trace.jsonl");
  for (std::string line; std::getline(trace, line);) {
    if (line.find("screenshot at") == std::string::npos) continue;
    auto event = engine::json::Value::Parse(line);
    ASSERT_TRUE(event);
    savedAt = event->Find("t")->AsFloat();
  }
  EXPECT_NEAR(savedAt, 1.5, 0.02) << "the game time of the picture";
  std::filesystem::remove_all(dir);
}

}  // namespace
