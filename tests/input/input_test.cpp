/*
 * Feeds made-up input to the engine and checks what the game reads back a frame later. The first
 * tests push keys, pointer phases and stick values straight into Input; the SDL tests hand events
 * to an SdlInput that writes to the same Input. Either way a frame has to run between the push and
 * the check, because pushed events wait for the next one. The gamepad tests plug in a virtual pad,
 * whose changes reach the input only after Deliver, and check rumble as well as buttons.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/input/input.hpp"
#include "engine/input/sdl_input.hpp"
#include "input/virtual_gamepad.hpp"
#include "support/engine_with_systems.hpp"

namespace {

using engine::Input;
using engine::Key;
using engine::PointerEvent;
using engine::Vector2;
using Phase = engine::PointerEvent::Phase;

class InputTest : public ::testing::Test {
 protected:
  InputTest() : input(*engine.systems.input) {}
  // The fixed step of a sixtieth of a second is what the axis tests count on when they expect a
  // change of kSensitivity / 60 or kGravity / 60 per frame.
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(1.0 / 60.0);
  }
  // Must stay declared before the reference below: members are built in declaration order, and the
  // constructor takes that reference from this engine's systems.
  test_support::EngineWithSystems engine{1, {.systems = engine::SystemOptions::kInput}};
  Input& input;
};

struct AxisKey {
  Key key;
  const char* axis;
  float sign;
};

// Adds only the parameter interface, because InputTest already derives from Test and TestWithParam
// would bring in a second Test base.
class KeyAxes : public InputTest, public ::testing::WithParamInterface<AxisKey> {};

// The raw axis jumps to the key's sign in one frame while the smoothed one moves by a fixed step.
// After release it falls by kGravity / 60 a frame and must stop at exactly 0, not swing past it to
// the other side.
TEST_P(KeyAxes, EaseInWhileHeldAndOutWhenReleased) {
  const AxisKey& k = GetParam();
  input.PushKey(k.key, true);
  EXPECT_EQ(input.GetAxisRaw(k.axis), 0) << "events wait for the next frame";
  Frame();
  EXPECT_EQ(input.GetAxisRaw(k.axis), k.sign);
  EXPECT_NEAR(input.GetAxis(k.axis), k.sign * Input::kSensitivity / 60, 1e-5);
  Frame(30);
  EXPECT_FLOAT_EQ(input.GetAxis(k.axis), k.sign) << "full tilt within a third of a second";
  input.PushKey(k.key, false);
  Frame();
  EXPECT_EQ(input.GetAxisRaw(k.axis), 0);
  EXPECT_NEAR(input.GetAxis(k.axis), k.sign * (1 - Input::kGravity / 60), 1e-5);
  Frame(30);
  EXPECT_EQ(input.GetAxis(k.axis), 0);
}

INSTANTIATE_TEST_SUITE_P(
    ArrowsAndWasd, KeyAxes,
    ::testing::Values(AxisKey{Key::Right, "Horizontal", 1}, AxisKey{Key::D, "Horizontal", 1},
                      AxisKey{Key::Left, "Horizontal", -1}, AxisKey{Key::A, "Horizontal", -1},
                      AxisKey{Key::Up, "Vertical", 1}, AxisKey{Key::W, "Vertical", 1},
                      AxisKey{Key::Down, "Vertical", -1}, AxisKey{Key::S, "Vertical", -1}));

// The smoothed axis stands at 1 when the direction flips. One frame later it reads a single step
// left of zero, the same as a start from rest, so none of the old rightward tilt is left to wear
// off.
TEST_F(InputTest, TurningAroundSnapsThroughZero) {
  input.PushKey(Key::Right, true);
  Frame(30);
  input.PushKey(Key::Right, false);
  input.PushKey(Key::Left, true);
  Frame();
  EXPECT_NEAR(input.GetAxis("Horizontal"), -Input::kSensitivity / 60, 1e-5);
  input.PushKey(Key::D, true);
  Frame();
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0) << "left and right held cancel";
}

// The stick has no easing: one frame gives its full value. The stronger source is picked for each
// axis by itself, so the held key takes Horizontal at 1 against 0.4 while Vertical keeps the
// stick's -0.7.
TEST_F(InputTest, TheStickReadsDirectlyAndTheStrongerSourceWins) {
  input.PushStick({0.4f, -0.7f});
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.4f);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), -0.7f);
  input.PushKey(Key::Right, true);
  Frame(30);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), -0.7f);
  // The Right key still holds the axis at 1, so a stick left at 3 would win as the stronger source
  // and show up in the check.
  input.PushStick({3, 0});
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1) << "clamped to the unit circle";
}

TEST_F(InputTest, AnUnknownAxisReadsZeroWithALogLine) {
  bool logged = false;
  engine::log::SetStderr(false);
  engine::Trace::SetListener([&](const engine::json::Value& v) {
    if (v.Find("ev")->AsString() == "log") logged = true;
  });
  EXPECT_EQ(input.GetAxis("Jump"), 0);
  // The listener holds a reference to a local variable, so it has to be removed before the test
  // returns. The check above is an EXPECT, which lets a failure still reach this cleanup.
  engine::Trace::SetListener(nullptr);
  engine::log::SetStderr(true);
  EXPECT_TRUE(logged);
}

// The down and up reports last for the one frame in which the change arrives, while GetKey stays
// true for as long as the key is held.
TEST_F(InputTest, KeysReportTheFrameTheyChange) {
  input.PushKey(Key::Space, true);
  Frame();
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));
  Frame();
  EXPECT_FALSE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));
  input.PushKey(Key::Space, false);
  Frame();
  EXPECT_TRUE(input.GetKeyUp(Key::Space));
  EXPECT_FALSE(input.GetKey(Key::Space));
}

// Each delta is measured from the last position: (110, 190) less (100, 200) is (10, -10). The
// release carries its own movement, (20, -10) from the last drag, without a separate drag event.
TEST_F(InputTest, APressIsDownDragsUpWithDeltas) {
  input.PushPointer(Phase::Down, {100, 200});
  input.PushPointer(Phase::Drag, {110, 190});
  Frame();
  ASSERT_EQ(input.pointerEvents().size(), 2u);
  EXPECT_EQ(input.pointerEvents()[0].phase, Phase::Down);
  EXPECT_EQ(input.pointerEvents()[1].delta, Vector2(10, -10));
  EXPECT_TRUE(input.pointerPressed());
  Frame();
  EXPECT_TRUE(input.pointerEvents().empty()) << "events last one frame";
  input.PushPointer(Phase::Drag, {110, 190});  // no movement: no event
  input.PushPointer(Phase::Up, {130, 180});
  Frame();
  ASSERT_EQ(input.pointerEvents().size(), 1u);
  EXPECT_EQ(input.pointerEvents()[0].phase, Phase::Up);
  EXPECT_EQ(input.pointerEvents()[0].delta, Vector2(20, -10));
  EXPECT_FALSE(input.pointerPressed());
}

// A drag or release with no press before it is dropped. The second press must not move the
// remembered position either: the drag to (12, 10) gives (2, 0) from the first press, where (50,
// 50) would give (-38, -40).
TEST_F(InputTest, StrayPointerEventsAreIgnored) {
  input.PushPointer(Phase::Drag, {5, 5});  // hovering
  input.PushPointer(Phase::Up, {5, 5});
  input.PushPointer(Phase::Down, {10, 10});
  input.PushPointer(Phase::Down, {50, 50});  // a second finger
  input.PushPointer(Phase::Drag, {12, 10});
  Frame();
  ASSERT_EQ(input.pointerEvents().size(), 2u);
  EXPECT_EQ(input.pointerEvents()[0].position, Vector2(10, 10));
  EXPECT_EQ(input.pointerEvents()[1].delta, Vector2(2, 0));
}

// The open press ends with an Up event in the next frame, so whoever followed the press sees it
// finish. Horizontal checks the stick alone, as W acts on the other axis.
TEST_F(InputTest, LosingFocusReleasesEverything) {
  input.PushKey(Key::W, true);
  input.PushPointer(Phase::Down, {10, 10});
  input.PushStick({0.5f, 0});
  Frame();
  input.ReleaseAll();
  Frame();
  EXPECT_FALSE(input.GetKey(Key::W));
  EXPECT_FALSE(input.pointerPressed());
  ASSERT_EQ(input.pointerEvents().size(), 1u);
  EXPECT_EQ(input.pointerEvents()[0].phase, Phase::Up);
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0);
}

// Raw SDL axis readings, where y grows downwards; the expected value has y growing upwards.
struct StickCase {
  Sint16 x, y;
  Vector2 expected;
};

class Stick : public ::testing::TestWithParam<StickCase> {};

TEST_P(Stick, DeadZoneAndDirection) {
  Vector2 v = engine::SdlInput::StickValue(GetParam().x, GetParam().y);
  EXPECT_NEAR(v.x, GetParam().expected.x, 1e-3);
  EXPECT_NEAR(v.y, GetParam().expected.y, 1e-3);
}

// The half-way reading fits a dead zone of 0.2 with the rest stretched back to the full range:
// 16384 is about 0.5, and (0.5 - 0.2) / 0.8 = 0.375. The pair 5000, -3000 has a length of about
// 0.18 and so reads as zero. The full diagonal is cut to length 1, about 0.7071 on each axis.
INSTANTIATE_TEST_SUITE_P(Readings, Stick,
                         ::testing::Values(StickCase{0, 0, {0, 0}}, StickCase{5000, -3000, {0, 0}},
                                           StickCase{32767, 0, {1, 0}},
                                           StickCase{0, -32768, {0, 1}},  // pushed up
                                           StickCase{0, 32767, {0, -1}},
                                           StickCase{16384, 0, {0.375f, 0}},
                                           StickCase{32767, 32767, {0.7071f, -0.7071f}}));

class SdlEvents : public InputTest {
 protected:
  engine::SdlInput sdl{input};
  // SDL_Event is a union, so motion and button events must fill their own member. Passing
  // SDL_TOUCH_MOUSEID as the source marks the event as one SDL made from a touch.
  SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x, e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x, e.button.y = y;
    }
    return e;
  }
  // Finger positions are fractions of the window from 0 to 1 with y down, not pixels as for the
  // mouse.
  SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
  }
};

TEST_F(SdlEvents, KeysMapToTheGameKeysAndRepeatsAreDropped) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_A;
  sdl.Handle(e);
  e.key.keysym.scancode = SDL_SCANCODE_Q;  // not a game key
  sdl.Handle(e);
  Frame();
  EXPECT_TRUE(input.GetKey(Key::A));
  e.type = SDL_KEYUP;
  e.key.keysym.scancode = SDL_SCANCODE_A;
  // A repeated key-down would change nothing visible on a held key, so the repeat flag goes on a
  // key-up: A staying held shows that the event was dropped.
  e.key.repeat = 1;
  sdl.Handle(e);
  Frame();
  EXPECT_TRUE(input.GetKey(Key::A));
}

TEST_F(SdlEvents, TouchIsThePointerOnceAndMouseFromTouchIsDropped) {
  sdl.Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
  // SDL can report one touch as a finger and as a mouse event too; counting both would press
  // twice. The two events expected below are finger 7's press and its drag.
  sdl.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 3, 4, SDL_TOUCH_MOUSEID));
  sdl.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger
  sdl.Handle(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
  sdl.Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  Frame();
  ASSERT_EQ(input.pointerEvents().size(), 2u);
  EXPECT_EQ(input.pointerEvents()[0].phase, Phase::Down);
  // Without a window the drawable is one pixel: positions stay normalised, y flipped.
  EXPECT_NEAR(input.pointerEvents()[0].position.x, 0.25f, 1e-5);
  EXPECT_NEAR(input.pointerEvents()[0].position.y, 0.25f, 1e-5);
  sdl.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  Frame();
  ASSERT_EQ(input.pointerEvents().size(), 1u);
  EXPECT_EQ(input.pointerEvents()[0].phase, Phase::Up);
}

TEST_F(SdlEvents, TheMouseIsThePointerWhileTheLeftButtonIsDown) {
  sdl.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 0, 0));
  sdl.Handle(Mouse(SDL_MOUSEMOTION, 0, -3));
  sdl.Handle(Mouse(SDL_MOUSEBUTTONUP, 0, -3));
  Frame();
  ASSERT_EQ(input.pointerEvents().size(), 3u);
  EXPECT_EQ(input.pointerEvents()[1].delta, Vector2(0, 3)) << "window y down is screen y up";
}

TEST_F(SdlEvents, LosingFocusReleasesTheKeys) {
  // The key goes straight into Input, not through SDL, so the focus event has to release what
  // Input holds and not just keys that SdlInput saw itself.
  input.PushKey(Key::Left, true);
  Frame();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  sdl.Handle(e);
  Frame();
  EXPECT_FALSE(input.GetKey(Key::Left));
}

// Rumble reaches only a gamepad the window's input opened and that is still plugged in.
class Rumble : public InputTest {
 protected:
  // Declared before the SDL input so that it is built first and destroyed last, which keeps the
  // controller subsystem up for as long as the input may hold an open pad.
  ControllerSubsystem controllers;
  engine::SdlInput sdl{input};
};

TEST_F(Rumble, OnlyAPadTheInputOpenedAndStillHoldsTakesIt) {
  ASSERT_TRUE(controllers.ok()) << SDL_GetError();
  EXPECT_FALSE(Input::Rumble(40)) << "no gamepad at all";
  VirtualGamepad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  EXPECT_FALSE(Input::Rumble(40)) << "plugged in, not yet opened by the input";
  VirtualGamepad::Deliver(sdl);
  ASSERT_EQ(sdl.controllerCount(), 1);
  EXPECT_TRUE(Input::Rumble(40));
  // A count of one also shows that the refused call before the delivery never reached the pad.
  EXPECT_EQ(pad.rumbles, 1);
  EXPECT_EQ(pad.low, Input::kRumbleStrength);
  EXPECT_EQ(pad.high, Input::kRumbleStrength);
  pad.Unplug();
  VirtualGamepad::Deliver(sdl);
  EXPECT_EQ(sdl.controllerCount(), 0);
  EXPECT_FALSE(Input::Rumble(40)) << "unplugged";
}

TEST_F(Rumble, NoDurationRumblesNothing) {
  VirtualGamepad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  // The pad is delivered first, as in the test above, so that the refusals come from the duration
  // and not from a pad the input has yet to open.
  VirtualGamepad::Deliver(sdl);
  for (int64_t ms : {int64_t{0}, int64_t{-5}}) {
    SCOPED_TRACE(ms);
    EXPECT_FALSE(Input::Rumble(ms));
    EXPECT_EQ(pad.rumbles, 0) << "SDL would take 0 ms as a rumble without end";
  }
}

// A and Start are keys of the game; a pad unplugged while one is held lets go of it.
TEST_F(Rumble, ButtonsAAndStartAreKeysUntilThePadIsGone) {
  ASSERT_TRUE(controllers.ok()) << SDL_GetError();
  VirtualGamepad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  VirtualGamepad::Deliver(sdl);
  struct Case {
    SDL_GameControllerButton button;
    Key key;
  };
  // Press and release each get their own delivery and frame, so that each change is seen in the
  // one frame that reports it.
  for (Case c : {Case{SDL_CONTROLLER_BUTTON_A, Key::GamepadA},
                 Case{SDL_CONTROLLER_BUTTON_START, Key::GamepadStart}}) {
    pad.SetButton(c.button, true);
    VirtualGamepad::Deliver(sdl);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(c.key));
    pad.SetButton(c.button, false);
    VirtualGamepad::Deliver(sdl);
    Frame();
    EXPECT_TRUE(input.GetKeyUp(c.key));
  }
  pad.SetButton(SDL_CONTROLLER_BUTTON_B, true);  // no game key
  VirtualGamepad::Deliver(sdl);
  pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
  VirtualGamepad::Deliver(sdl);
  Frame();
  ASSERT_TRUE(input.GetKey(Key::GamepadA));
  EXPECT_FALSE(input.GetKey(Key::A)) << "the pad's A is not the keyboard's";
  // The pad goes away with A still down and no button-up sent by the test; unless the input let go
  // by itself, the key would stay held for good.
  pad.Unplug();
  VirtualGamepad::Deliver(sdl);
  Frame();
  EXPECT_FALSE(input.GetKey(Key::GamepadA));
}

TEST(RumbleWithoutControllers, NothingTakesItBeforeTheSubsystemIsUp) {
  // Uses no fixture, so nothing here starts the subsystem. When the whole program runs in one
  // process, this also needs the Rumble tests before it to have shut theirs down.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
  EXPECT_FALSE(Input::Rumble(40));
}

}  // namespace
