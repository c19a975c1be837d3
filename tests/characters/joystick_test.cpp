/*
 * Sends pointer events through the UI to a hand-built joystick and checks the input vector, the
 * knob's place and the static touch flag. A press moves the hidden base under the finger, a drag
 * turns the distance from there into posInput, and a release or a hidden panel resets it.
 * Distances are written in canvas units and converted to screen pixels, so expectations do not
 * depend on the screen size. The last test skips the pointer and sets posInput itself to check the
 * fallback to the input axes.
 */
#include <gtest/gtest.h>

#include "characters_fixture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace chartest {
namespace {

using engine::PointerEvent;
using engine::ui::RectTransform;

// The joystick as the menu builds it: a panel that takes presses, a hidden base and
// the knob inside it.
class Joystick : public CharactersFixture {
 protected:
  void SetUp() override {
    CharactersFixture::SetUp();
    auto& canvasObject = engine.CreateObject("Canvas");
    canvas = &canvasObject.AddComponent<engine::ui::Canvas>();
    canvasObject.AddComponent<RectTransform>();
    RectTransform& panel =
        engine::ui::CreateUiObject(engine, "JoyStickPanel", &canvasObject.transform());
    panel.Stretch();
    // The clear image gives the panel something for presses to hit without drawing over the
    // screen.
    panel.gameObject().AddComponent<engine::ui::Image>().color = engine::Color::clear();
    RectTransform& base = engine::ui::CreateUiObject(engine, "Base", &panel.transform());
    // Width and height differ so that dividing by the wrong side would show up in the results.
    base.SetSizeDelta({400, 300});
    RectTransform& knob = engine::ui::CreateUiObject(engine, "Knob", &base.transform());
    knob.SetSizeDelta({150, 150});
    stick = &panel.gameObject().AddComponent<game::ManagerJoystick>();
    stick->imgJoystickBG = &base.gameObject().AddComponent<engine::ui::Image>();
    stick->imgJoystick = &knob.gameObject().AddComponent<engine::ui::Image>();
    // The base and knob lie over the panel, so they must not take the presses meant for it.
    stick->imgJoystickBG->raycastTarget = stick->imgJoystick->raycastTarget = false;
    base.gameObject().SetActive(false);
    // The local references hide the members of the same names, hence the explicit this.
    this->base = &base;
    this->knob = &knob;
    this->panel = &panel;
  }
  // Pushing an event only queues it; the frame that follows lets the UI handle it before the test
  // looks at the result.
  void Pointer(PointerEvent::Phase phase, Vector2 at) {
    input->PushPointer(phase, at);
    engine.RunFrame(1.0 / 60);
  }
  // Screen pixels for reference units of the canvas.
  float Px(float units) const { return units * canvas->scaleFactor(); }

  engine::ui::Canvas* canvas = nullptr;
  game::ManagerJoystick* stick = nullptr;
  RectTransform* panel = nullptr;
  RectTransform* base = nullptr;
  RectTransform* knob = nullptr;
};

TEST_F(Joystick, APressShowsTheBaseUnderTheFingerAndDragsGiveTheOffsetOverTheBaseSize) {
  const Vector2 at{200, 300};
  Pointer(PointerEvent::Phase::Down, at);
  EXPECT_TRUE(game::ManagerJoystick::isOnTouch);
  EXPECT_TRUE(base->gameObject().activeSelf());
  EXPECT_NEAR(base->position().x, at.x, 1e-3f);
  EXPECT_NEAR(base->position().y, at.y, 1e-3f);
  // The base has just moved under the finger, so the press itself counts as no deflection.
  EXPECT_EQ(stick->posInput, Vector2(0, 0));
  // 100 x 60 units of a 400 x 300 base: a quarter and a fifth.
  Pointer(PointerEvent::Phase::Drag, at + Vector2{Px(100), Px(60)});
  EXPECT_NEAR(stick->posInput.x, 0.25f, 1e-4f);
  EXPECT_NEAR(stick->posInput.y, 0.2f, 1e-4f);
  // The knob travels half as far as the finger: a drag of 100 units gives 0.25, and 0.25 x 200 is
  // 50 units.
  EXPECT_NEAR(knob->anchoredPosition().x, 0.25f * 200, 1e-3f);
  EXPECT_NEAR(knob->anchoredPosition().y, 0.2f * 150, 1e-3f);
}

struct Far {
  const char* name;
  Vector2 units;  // where the finger goes, from the press, in canvas units
};

class JoystickFar : public Joystick, public ::testing::WithParamInterface<Far> {};

TEST_P(JoystickFar, ADragBeyondTheBaseClampsToLengthOneAndTheKnobStaysWithinHalfTheBase) {
  const Vector2 at{270, 300};
  Pointer(PointerEvent::Phase::Down, at);
  Pointer(PointerEvent::Phase::Drag, at + Vector2{Px(GetParam().units.x), Px(GetParam().units.y)});
  // Right gives 900/400 = 2.25 before clamping. JustPastTheRim gives (0.9, 0.6), about 1.08 long
  // though neither part exceeds 1, so clamping x and y separately would fail here.
  EXPECT_NEAR(stick->posInput.magnitude(), 1, 1e-5f);
  Vector2 k = knob->anchoredPosition();
  EXPECT_LE(std::abs(k.x), 200 + 1e-3f);
  EXPECT_LE(std::abs(k.y), 150 + 1e-3f);
  Vector2 expected{stick->posInput.x * 200, stick->posInput.y * 150};
  EXPECT_NEAR(k.x, expected.x, 1e-3f);
  EXPECT_NEAR(k.y, expected.y, 1e-3f);
}

// The case names become part of the test names, so they have to be unique and made of letters or
// digits.
INSTANTIATE_TEST_SUITE_P(Directions, JoystickFar,
                         ::testing::Values(Far{"Right", {900, 0}}, Far{"Up", {0, 700}},
                                           Far{"DownLeft", {-500, -500}},
                                           Far{"JustPastTheRim", {360, 180}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Joystick, ReleaseAndHidingTheJoystickBothLetGoOfIt) {
  Pointer(PointerEvent::Phase::Down, {200, 300});
  // The drag gives 150/400 = 0.375, so the zero expected after the release is a real reset.
  Pointer(PointerEvent::Phase::Drag, {200 + Px(150), 300});
  Pointer(PointerEvent::Phase::Up, {200 + Px(150), 300});
  EXPECT_FALSE(game::ManagerJoystick::isOnTouch);
  EXPECT_FALSE(base->gameObject().activeSelf());
  EXPECT_EQ(stick->posInput, Vector2(0, 0));
  EXPECT_EQ(knob->anchoredPosition(), Vector2(0, 0));

  Pointer(PointerEvent::Phase::Down, {200, 300});
  Pointer(PointerEvent::Phase::Drag, {200, 300 + Px(200)});
  // There is no Up event and no frame after this, so hiding the panel must itself clear the touch.
  // Otherwise the static flag would stay set with no finger down.
  panel->gameObject().SetActive(false);  // the match ended under the finger
  EXPECT_FALSE(game::ManagerJoystick::isOnTouch);
  EXPECT_EQ(stick->posInput, Vector2(0, 0));
}

TEST_F(Joystick, AComponentOfExactlyZeroFallsBackToItsInputAxis) {
  input->PushKey(engine::Key::Right, true);
  Steps(30);  // keyboard axes ease in
  float axis = input->GetAxis("Horizontal");
  // The axis must be clearly nonzero, or the comparison below could not tell the fallback from
  // posInput's own zero.
  ASSERT_GT(axis, 0.5f);
  stick->posInput = {0, -0.4f};
  EXPECT_FLOAT_EQ(stick->inputHorizontal(), axis);
  EXPECT_FLOAT_EQ(stick->inputVertical(), -0.4f) << "y is decided on its own";
  // Even 0.001 beats the held key, since the fallback needs exact zero and there is no dead zone.
  stick->posInput = {0.001f, 0};
  EXPECT_FLOAT_EQ(stick->inputHorizontal(), 0.001f);
  EXPECT_FLOAT_EQ(stick->inputVertical(), input->GetAxis("Vertical"));
}

}  // namespace
}  // namespace chartest
