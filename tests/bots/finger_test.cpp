/*
 * Checks that the bots' finger works the joystick the way a real pointer would, through the input
 * system and the canvas instead of by setting the stick. The fixture builds a small joystick panel
 * and wires it to the match controller; each test step lets the finger act and then runs one
 * engine frame, after which the joystick's state is read. Press and drag take separate frames, so
 * a direction shows only after the second steer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "bots/joystick_finger.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/characters/manager_joystick.hpp"
#include "game/match/game_play_controller.hpp"
#include "support/engine_with_systems.hpp"

namespace {

using engine::Vector2;
using engine::ui::RectTransform;

// The joystick panel of the menu on a real canvas, the match controller pointing at it,
// and the finger that presses it through Input.
class Finger : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs = engine::PlayerPrefs::Open(engine::PlayerPrefs::kMemory);
    // The instance is a plain pointer to the object owned by the fixture, so TearDown has to clear
    // it before the fixture is destroyed.
    engine::PlayerPrefs::SetInstance(prefs.get());
    // Static, so a touch left over from another test would otherwise still count here.
    game::ManagerJoystick::isOnTouch = false;
    controller =
        &engine.CreateObject("GamePlayController").AddComponent<game::GamePlayController>();
    auto& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    canvas.AddComponent<RectTransform>();
    RectTransform& panel = engine::ui::CreateUiObject(engine, "JoyStickPanel", &canvas.transform());
    panel.Stretch();
    panel.SetAnchors({0, 0}, {1, 0.62f});
    // Invisible, but it gives the panel a graphic that a press can hit.
    panel.gameObject().AddComponent<engine::ui::Image>().color = engine::Color::clear();
    RectTransform& base = engine::ui::CreateUiObject(engine, "Base", &panel.transform());
    base.SetSizeDelta({420, 420});
    stick = &panel.gameObject().AddComponent<game::ManagerJoystick>();
    stick->imgJoystickBG = &base.gameObject().AddComponent<engine::ui::Image>();
    // Keeps the base out of hit tests, so that the press goes to the panel carrying the joystick.
    stick->imgJoystickBG->raycastTarget = false;
    base.gameObject().SetActive(false);
    controller->JoyStickPanel = &panel.gameObject();
    controller->managerJoystick = stick;
  }
  void TearDown() override {
    game::ManagerJoystick::isOnTouch = false;
    engine::PlayerPrefs::SetInstance(nullptr);
  }
  // One frame of the finger: it decides, its events land in the next frame.
  void Frame(const std::function<void()>& act) {
    act();
    engine.RunFrame(1.0 / 60);
  }

  std::unique_ptr<engine::PlayerPrefs> prefs;
  test_support::EngineWithSystems engine;
  // Initialized from the engine's systems, so it must stay declared after the engine; the same
  // goes for the finger.
  engine::Input* input = engine.systems.input;
  game::GamePlayController* controller = nullptr;
  game::ManagerJoystick* stick = nullptr;
  bots::JoystickFinger finger{engine};
};

TEST_F(Finger, PressesDragsAndLetsGoAsAPointerDoes) {
  Frame([&] { finger.Steer({1, 0}); });
  EXPECT_TRUE(game::ManagerJoystick::isOnTouch);
  EXPECT_EQ(stick->posInput, Vector2(0, 0)) << "the press alone gives no input";
  Frame([&] { finger.Steer({1, 0}); });
  EXPECT_NEAR(stick->posInput.x, 1, 1e-3f);
  EXPECT_NEAR(stick->posInput.y, 0, 1e-3f);
  Frame([&] { finger.Steer({0, -0.4f}); });
  EXPECT_NEAR(stick->posInput.x, 0, 1e-3f);
  // A part push must arrive at its own strength, 0.4 and not 1, and replace the earlier direction
  // entirely.
  EXPECT_NEAR(stick->posInput.y, -0.4f, 1e-3f);
  Frame([&] { finger.Release(); });
  EXPECT_FALSE(game::ManagerJoystick::isOnTouch);
  EXPECT_FALSE(finger.down());
}

TEST_F(Finger, NeverTouchesAHiddenJoystick) {
  controller->JoyStickPanel->SetActive(false);
  for (int i = 0; i < 3; ++i)
    Frame([&] { finger.Steer({0, 1}); });
  EXPECT_FALSE(finger.down());
  EXPECT_FALSE(input->pointerPressed());
  controller->JoyStickPanel->SetActive(true);
  // The first steer presses and the second drags, so the finger is really down when the panel
  // disappears.
  Frame([&] { finger.Steer({0, 1}); });
  Frame([&] { finger.Steer({0, 1}); });
  controller->JoyStickPanel->SetActive(false);  // the match ends under the finger
  // Asking to steer on a hidden panel has to lift the finger, though nobody calls Release.
  Frame([&] { finger.Steer({0, 1}); });
  EXPECT_FALSE(finger.down());
  // A further frame in which the finger does nothing; by its end the pointer must be up in Input
  // too.
  engine.RunFrame(1.0 / 60);
  EXPECT_FALSE(input->pointerPressed()) << "the finger was lifted";
}

}  // namespace
