// Pausing a headless run of the real game: the window's focus loss, the pause panel with
// its keys and buttons, the default buttons that Space, Enter and a gamepad's A press,
// and a gamepad on SDL's virtual joystick driver that steers, pauses and taps to play.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/session.hpp"
#include "engine/core/trace.hpp"
#include "engine/input/input.hpp"
#include "engine/input/sdl_input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window_events.hpp"
#include "game/ads/admob_controller.hpp"
#include "game/characters/player_collision.hpp"
#include "game/flow/pause_menu.hpp"
#include "game/flow/tap_buttons.hpp"
#include "game/match/game_play_controller.hpp"
#include "input/virtual_gamepad.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Key;
using engine::Vector3;
// A fixed step, so a run of a given length has the same number of frames on any machine.
constexpr double kFrame = 1.0 / 60.0;

// Runs a whole app session by hand, one frame at a time. Start() must come first in a test: the
// other helpers use the session and the input it sets up.
class PauseRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument, 0, keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The process id keeps test processes running side by side out of each other's data; clearing
    // the folder first removes what an earlier process with the same id may have left.
    dir = fs::temp_directory_path() / ("tilefall_pause-" + std::to_string(getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override {
    // The listener captures `this`, so it goes first; the session goes before the folder it was
    // given.
    engine::Trace::SetListener(nullptr);
    session.reset();
    fs::remove_all(dir);
  }

  // The match scene of level 2 (no tutorial); nobody taps unless a test does.
  void Start(int level = 2) {
    app::RunOptions options;
    options.headless = true;
    options.dataDir = dir;
    options.seed = 21;
    options.level = level;
    options.scene = "MainMenu";
    session = app::Session::Start(options);
    // Leaves here on a failed start, because the lines below dereference the session.
    ASSERT_TRUE(session);
    // Set only after the session is up, so `events` holds nothing from the start itself.
    engine::Trace::SetListener([this](const engine::json::Value& e) { events.push_back(e); });
    input = engine::Input::Of(e());
    Run(0.3);
  }
  engine::Engine& e() { return session->engine(); }
  void Run(double seconds) {
    // Rounds to the nearest frame: 0.3 s gives 18 frames, and kFrame gives exactly one.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      e().RunFrame(kFrame);
      session->AfterFrame();
    }
  }
  // One key down for a frame, then up.
  void Press(Key key) {
    // The frame between down and up lets the game see the key held; the one after lets it see the
    // release. A press therefore costs two frames of time.
    input->PushKey(key, true);
    Run(kFrame);
    input->PushKey(key, false);
    Run(kFrame);
  }
  // Names of the buttons pressed since Start(), oldest first; `events` is not cleared between
  // steps, so presses made by Play() are included.
  std::vector<std::string> Presses() const {
    std::vector<std::string> out;
    for (const auto& ev : events) {
      if (ev.Find("ev")->AsString() == "press") out.push_back(ev.Find("button")->AsString());
    }
    return out;
  }
  bool Saw(const std::string& ev) const {
    for (const auto& x : events) {
      if (x.Find("ev")->AsString() == ev) return true;
    }
    return false;
  }
  game::GamePlayController& Controller() { return *game::GamePlayController::instance; }
  game::PauseMenu& Pause() { return *game::PauseMenu::instance; }
  // Looked up by tag on each call, because a scene change replaces the player; with no player the
  // result is a default Vector3.
  Vector3 PlayerAt() {
    engine::GameObject* player = e().FindWithTag("Player");
    return player ? player->transform().position() : Vector3{};
  }
  // Taps to play and waits until the player can steer.
  void Play() {
    // Goes through the default button, so it leaves "ButtonTapToPlay" as an entry in Presses().
    Press(Key::Return);
    ASSERT_TRUE(Controller().isStart);
    Run(1.0);
  }

  fs::path dir;
  std::unique_ptr<app::Session> session;
  engine::Input* input = nullptr;
  std::vector<engine::json::Value> events;
};

// ---- default buttons ------------------------------------------------------------

struct KeyCase {
  // Becomes the end of the test's name, so GoogleTest needs it unique within the list and made of
  // letters, digits or underscores.
  const char* name;
  Key key;
};

class SubmitKeys : public PauseRun, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SubmitKeys, PressTapToPlayThroughTheButton) {
  Start();
  Press(GetParam().key);
  // Comparing the whole list also proves that one key press makes just one button press.
  EXPECT_EQ(Presses(), std::vector<std::string>{"ButtonTapToPlay"});
  EXPECT_TRUE(Saw("tap"));
  EXPECT_TRUE(Controller().isStart);
}

INSTANTIATE_TEST_SUITE_P(Keys, SubmitKeys,
                         ::testing::Values(KeyCase{"Space", Key::Space},
                                           KeyCase{"Enter", Key::Return},
                                           KeyCase{"GamepadA", Key::GamepadA}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PauseRun, OtherKeysPressNothingAndAnEndPanelTakesEnterForItsButton) {
  Start();
  // These keys have other uses or none on the menu; none of them may count as a submit key.
  for (Key key : {Key::A, Key::Up, Key::F11})
    Press(key);
  EXPECT_TRUE(Presses().empty());
  EXPECT_FALSE(Controller().isStart);
  Play();
  // The level-failed panel, as a fall opens it; its button pops in after a moment.
  Controller().LevelFailed->SetActive(true);
  Run(1.5);
  Press(Key::Return);
  // Only the last press is compared, since Play() has already added one for the tap to play.
  EXPECT_EQ(Presses().back(), "ButtonLevelFailed");
  EXPECT_TRUE(Saw("replay"));
}

// ---- the pause panel -----------------------------------------------------------

struct OpenCase {
  const char* name;
  Key open;
  Key close;
};

class PanelKeys : public PauseRun, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(PanelKeys, OpenAPanelThatHoldsTheMatchStillAndCloseIt) {
  Start();
  Play();
  Press(GetParam().open);
  ASSERT_TRUE(Pause().isOpen());
  EXPECT_TRUE(Pause().PausePanel->activeInHierarchy());
  EXPECT_FALSE(Pause().ButtonPause->activeSelf()) << "the pause button hides under the panel";
  // The checks below compare for exact equality: frames keep running under the panel, but game
  // time must not advance at all.
  const double held = e().time().time;
  const Vector3 player = PlayerAt();
  input->PushKey(Key::Right, true);  // no steering under the panel
  Run(2.0);
  EXPECT_EQ(e().time().time, held);
  EXPECT_EQ(PlayerAt(), player);
  // Released before the panel closes, so the key does not steer the player once the match goes on.
  input->PushKey(Key::Right, false);
  Press(GetParam().close);
  EXPECT_FALSE(Pause().isOpen());
  Run(0.2);
  EXPECT_GT(e().time().time, held);
  EXPECT_TRUE(Pause().ButtonPause->activeSelf());
}

// The first two cases close with the key that opened the panel; the last two close with a submit
// key, which works through a default button.
INSTANTIATE_TEST_SUITE_P(Keys, PanelKeys,
                         ::testing::Values(OpenCase{"Escape", Key::Escape, Key::Escape},
                                           OpenCase{"Start", Key::GamepadStart, Key::GamepadStart},
                                           OpenCase{"F1ThenEnter", Key::F1, Key::Return},
                                           OpenCase{"EscapeThenA", Key::Escape, Key::GamepadA}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PauseRun, ThePanelsButtonsResumeAndQuitToTheMenuOfTheSameLevel) {
  Start();
  EXPECT_FALSE(Pause().ButtonPause->activeSelf()) << "no pause button on the menu";
  Play();
  ASSERT_TRUE(Pause().ButtonPause->activeSelf());
  // Pressing the component directly skips pointer and layout, so this covers what the buttons do
  // and not where they sit.
  Pause().ButtonPause->GetComponent<engine::ui::Button>()->Press();
  ASSERT_TRUE(Pause().isOpen());
  EXPECT_EQ(Pause().QuitLabel->text, game::PauseMenu::kQuitMatch);
  EXPECT_TRUE(Pause().Settings->activeInHierarchy());
  e().Find("ButtonResume")->GetComponent<engine::ui::Button>()->Press();
  EXPECT_FALSE(Pause().isOpen());
  // Opened by a call and not by its button, which is why "ButtonPause" stands only once in the
  // expected list.
  Pause().Open();
  e().Find("ButtonQuit")->GetComponent<engine::ui::Button>()->Press();
  Run(0.2);
  EXPECT_FALSE(e().frozen());
  // Quitting loads the scene anew, so the menu is looked up again through its static pointer
  // before use.
  ASSERT_TRUE(game::PauseMenu::instance);
  EXPECT_FALSE(Pause().isOpen());
  EXPECT_FALSE(Controller().isStart) << "a fresh match scene, waiting for the tap";
  std::vector<std::string> expected = {"ButtonTapToPlay", "ButtonPause", "ButtonResume",
                                       "ButtonQuit"};
  EXPECT_EQ(Presses(), expected);
  EXPECT_FALSE(e().quitRequested());
}

TEST_F(PauseRun, ThePauseButtonGoesWithTheMatchsEndAndEscapeStillOpensThePanel) {
  // The match ends through the game's own rules: the last opponent's death, or the
  // player's fall off the floor into the kill volume.
  for (const char* end : {"won", "fell"}) {
    // Each ending gets its own session, since the first one leaves its match over.
    SCOPED_TRACE(end);
    Start();
    Play();
    ASSERT_TRUE(Pause().ButtonPause->activeSelf());
    ASSERT_NE(game::PlayerCollision::instance, nullptr);
    if (std::string(end) == "won") {
      // Sets the count as if one opponent were left, so this single CheckWin() ends the match.
      Controller().AmountEnemy = 1;
      Controller().CheckWin();
    } else {
      e().FindWithTag("Player")->transform().SetPosition({40, 0, 40});
      // Waits at most 300 frames, or 5 s, for the fall to end in the kill volume, and stops as
      // soon as the player is dead.
      for (int i = 0; i < 60 * 5 && !game::PlayerCollision::instance->isDead; ++i)
        Run(kFrame);
      ASSERT_TRUE(game::PlayerCollision::instance->isDead);
    }
    Run(0.2);
    EXPECT_FALSE(Pause().ButtonPause->activeSelf());
    Press(Key::Escape);
    EXPECT_TRUE(Pause().isOpen());
    Press(Key::Escape);
    EXPECT_FALSE(Pause().ButtonPause->activeSelf()) << "closing brings no button back";
    // The same steps in the same order as TearDown(), so the next round starts with no session and
    // an empty data folder.
    engine::Trace::SetListener(nullptr);
    session.reset();
    fs::remove_all(dir);
  }
}

TEST_F(PauseRun, QuitOnTheMenuLeavesTheGame) {
  Start();
  // No Play() before this: the panel's quit button leaves the game from the menu, but returns to
  // the menu from a match.
  Press(Key::Escape);
  ASSERT_TRUE(Pause().isOpen());
  EXPECT_EQ(Pause().QuitLabel->text, game::PauseMenu::kQuitGame);
  EXPECT_FALSE(Pause().Settings->activeInHierarchy()) << "the menu has its own toggles";
  e().Find("ButtonQuit")->GetComponent<engine::ui::Button>()->Press();
  EXPECT_TRUE(e().quitRequested());
}

// The scene goes while the panel is open: the new one is not left standing still.
TEST_F(PauseRun, TheNextSceneIsNotHeldByAnOpenPanelOfTheLastOne) {
  Start();
  Play();
  Pause().Open();
  // The load is asked for while the game is frozen, so it has to go through on frames in which
  // game time stands still.
  e().scenes().LoadSceneAsync("MainMenu");
  Run(0.2);
  EXPECT_FALSE(e().frozen());
  const double t = e().time().time;
  Run(0.2);
  // An unfrozen flag alone would not show that the new scene runs, so the clock must be seen to
  // move as well.
  EXPECT_GT(e().time().time, t);
  ASSERT_TRUE(game::PauseMenu::instance);
  EXPECT_FALSE(Pause().isOpen());
}

// A full-screen ad holds the game itself; the panel waits until it has closed.
TEST_F(PauseRun, NoPanelOpensWhileAnAdShows) {
  Start();
  auto& ads = e().CreateObject("AdmobController").AddComponent<game::AdmobController>();
  Play();
  // Set by hand in place of a real ad; the flag is enough to keep the panel shut.
  ads.isShowingAd = true;
  Press(Key::Escape);
  EXPECT_FALSE(Pause().isOpen());
  EXPECT_FALSE(e().frozen());
  ads.isShowingAd = false;
  Press(Key::Escape);
  EXPECT_TRUE(Pause().isOpen());
}

// ---- focus loss ------------------------------------------------------------------

TEST_F(PauseRun, FocusLossHoldsTheClockAndEveryBodyStillAndResumesWhereItStopped) {
  Start();
  Play();
  // Held down through the whole pause and never released, so the last check can show that steering
  // picks up again without a new press.
  input->PushKey(Key::Right, true);
  Run(0.5);
  engine::PauseApp(e(), true);
  // Measuring starts after this frame, so whatever it still does is not taken for movement during
  // the pause.
  Run(kFrame);  // the frame that noticed it
  const double held = e().time().time;
  const Vector3 player = PlayerAt();
  std::vector<Vector3> bodies;
  // Takes every object and not just the player. The lists are compared in order, so an object made
  // or destroyed during the pause would fail the check too.
  for (const auto& o : e().objects())
    bodies.push_back(o->transform().position());
  Run(3.0);
  EXPECT_EQ(e().time().time, held);
  std::vector<Vector3> after;
  for (const auto& o : e().objects())
    after.push_back(o->transform().position());
  EXPECT_EQ(after, bodies) << "physics, tweens and animation stand still";
  EXPECT_FALSE(Pause().isOpen()) << "the focus coming back plays on at once";
  engine::PauseApp(e(), false);
  Run(kFrame);
  // After 180 held frames the clock may move by one frame, 1/60 s, and not by the 3 s spent away.
  EXPECT_NEAR(e().time().time, held + kFrame, 1e-9) << "no time saved up while away";
  Run(0.5);
  // Measured from the place where the pause began, so a player put back or stopped by the pause
  // would fail here.
  EXPECT_GT(Vector3::Distance(player, PlayerAt()), 1.0f) << "the held key steers on";
}

TEST_F(PauseRun, TheFocusAndThePanelHoldTheGameTogether) {
  Start();
  Play();
  Press(Key::Escape);
  // Losing and regaining focus lifts only the focus hold. The game runs again once neither the
  // focus nor the panel holds it, so one shared on/off flag would let it go too early.
  engine::PauseApp(e(), true);
  engine::PauseApp(e(), false);
  EXPECT_TRUE(e().frozen()) << "the panel still holds it";
  Press(Key::Escape);
  EXPECT_FALSE(e().frozen());
}

// ---- a gamepad -------------------------------------------------------------------

class GamepadRun : public PauseRun {
 protected:
  void SetUp() override {
    PauseRun::SetUp();
    // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs without the
    // SDL subsystem.
    ASSERT_TRUE(subsystem.ok()) << SDL_GetError();
  }
  void TearDown() override {
    // `sdl` was built on the engine's input, so the pad and `sdl` go before the base class ends
    // the session.
    pad.reset();
    sdl.reset();
    PauseRun::TearDown();
  }
  void Plug() {
    // Needs Start() first, because `input` is null until then. The pad is created after `sdl`, so
    // it has to be noticed as a newly plugged device, as in a running game.
    sdl = std::make_unique<engine::SdlInput>(*input);
    pad = std::make_unique<VirtualGamepad>();
    ASSERT_TRUE(pad->plugged()) << SDL_GetError();
    VirtualGamepad::Deliver(*sdl);
    ASSERT_EQ(sdl->controllerCount(), 1);
  }
  // Runs a frame after each half, as Press() does, so a tap also takes two frames.
  void Tap(SDL_GameControllerButton button) {
    pad->Tap(button, *sdl);
    Run(kFrame);
    VirtualGamepad::Deliver(*sdl);
    Run(kFrame);
  }
  // Only delivers the new position; the caller has to run frames for it to act. SDL axes reach
  // from -32768 to 32767, so (32767, 0) is fully right and (0, 0) is centred.
  void Stick(Sint16 x, Sint16 y) {
    pad->SetStick(x, y);
    VirtualGamepad::Deliver(*sdl);
  }

  ControllerSubsystem subsystem;  // before the gamepads: they close while SDL is up
  std::unique_ptr<engine::SdlInput> sdl;
  std::unique_ptr<VirtualGamepad> pad;
};

TEST_F(GamepadRun, ItsStickSteersStartPausesAndATapsToPlay) {
  Start();
  Plug();
  Tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(Presses(), std::vector<std::string>{"ButtonTapToPlay"});
  ASSERT_TRUE(Controller().isStart);
  Run(1.0);

  const Vector3 from = PlayerAt();
  Stick(32767, 0);
  Run(0.3);  // not as far as the floor's edge
  const Vector3 to = PlayerAt();
  EXPECT_GT(to.x - from.x, 0.8f) << "the stick to the right moves the player to the right";
  Stick(0, 0);
  Run(0.3);
  // Taken 0.3 s after the stick is centred, so slowing down is over and the next 0.5 s must show
  // almost no movement.
  const Vector3 rest = PlayerAt();
  Run(0.5);
  EXPECT_LT(Vector3::Distance(rest, PlayerAt()), 0.05f) << "a centred stick stops it";

  Tap(SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(Pause().isOpen());
  const double held = e().time().time;
  // Thirty frames with the panel open must leave the clock at exactly the same value.
  Run(0.5);
  EXPECT_EQ(e().time().time, held);
  Tap(SDL_CONTROLLER_BUTTON_START);
  EXPECT_FALSE(Pause().isOpen());
}

TEST_F(GamepadRun, UnpluggedMidMatchTheGamePlaysOnOnKeysAndPointer) {
  Start();
  Plug();
  Tap(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(Controller().isStart);
  Run(1.0);
  Stick(32767, 0);
  Run(0.2);
  // Unplugged while the stick is still pushed right: no centred position is ever sent, so the
  // input has to drop the old value by itself.
  pad->Unplug();
  VirtualGamepad::Deliver(*sdl);
  EXPECT_EQ(sdl->controllerCount(), 0);
  Run(0.5);
  // Read after 0.5 s, which gives the player time to come to rest before it is checked for
  // standing still.
  const Vector3 stopped = PlayerAt();
  Run(0.3);
  EXPECT_LT(Vector3::Distance(stopped, PlayerAt()), 0.05f) << "the gone stick lets go";
  const double before = e().time().time;

  input->PushKey(Key::Left, true);
  Run(0.6);
  input->PushKey(Key::Left, false);
  // Left is the opposite of the stick's last direction, so leftover stick movement could not pass
  // for the key's effect.
  EXPECT_LT(PlayerAt().x, stopped.x - 0.8f) << "keys steer";
  // Lets the player settle, so the distance measured next comes from the drag and not from the
  // key.
  Run(0.6);

  // A drag on the lower part of the screen: the joystick under the finger.
  const Vector3 beforeDrag = PlayerAt();
  // The touch point comes from the panel's own rectangle, so the test does not depend on the
  // screen size or layout.
  auto* panel = Controller().JoyStickPanel->GetComponent<engine::ui::RectTransform>();
  engine::Vector2 at = panel->worldRect().center();
  input->PushPointer(engine::PointerEvent::Phase::Down, at);
  // Gives the press a frame of its own before the drag moves 150 up from it.
  Run(kFrame);
  input->PushPointer(engine::PointerEvent::Phase::Drag, at + engine::Vector2{0, 150});
  Run(0.4);
  input->PushPointer(engine::PointerEvent::Phase::Up, at + engine::Vector2{0, 150});
  Run(kFrame);
  EXPECT_GT(Vector3::Distance(beforeDrag, PlayerAt()), 1.0f) << "the pointer steers";
  // Adds up the runs since `before`: 0.6 + 0.6 + 0.4 s and two single frames, 98 frames in all. A
  // freeze on unplugging would leave the clock short.
  EXPECT_NEAR(e().time().time, before + 1.6 + 2 * kFrame, 1e-6) << "game time ran all along";
}

}  // namespace
