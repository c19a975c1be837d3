/*
 * Runs the player's controller frame by frame and checks its speeds, turning, walking, falling and
 * animator parameters. Input comes from writing posInput on a bare joystick, pressing keys or
 * setting isOnTouch. Movement waits for controller->isStart, and isWon reduces it to falling; the
 * tests set both flags directly. The expected distances and angles rest on the 0.02 s frame, which
 * gives one fixed step per frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "characters_fixture.hpp"
#include "game/characters/player_controller.hpp"
#include "scenes/character_animators.hpp"

namespace chartest {
namespace {

// The player's character as the template builds it, reduced to what moves it: a
// mover, the player's animator and the controller; the joystick is a bare component.
class Player : public CharactersFixture {
 protected:
  // The joystick has to be on the match before Make runs, because the player takes its own
  // reference from there.
  void SetUp() override {
    CharactersFixture::SetUp();
    stick = &engine.CreateObject("Joystick").AddComponent<game::ManagerJoystick>();
    controller->managerJoystick = stick;
  }
  game::PlayerController& Make(Vector3 at = {0, 0.02f, 0}) {
    engine::Engine::BuildScope scope(engine);
    GameObject& root = engine.CreateObject("Player");
    root.transform().SetPosition(at);
    auto& mover = root.AddComponent<engine::CharacterController>();
    mover.SetRadius(0.3f);
    mover.SetHeight(1.8f);
    // Half the height of 1.8 puts the bottom of the capsule at the root's position, so the default
    // y of 0.02 starts it just above a floor whose top is at 0.
    mover.SetCenter({0, 0.9f, 0});
    engine.CreateObject("Hips", &root.transform());
    auto& animator = root.AddComponent<engine::Animator>(scenes::PlayerAnimatorController());
    auto& player = root.AddComponent<game::PlayerController>();
    player.characterController = &mover;
    player.animator = &animator;
    return player;
  }
  game::ManagerJoystick* stick = nullptr;
};

TEST_F(Player, TakesTheJoystickFromTheMatchAndItsSpeedsAtItsFirstFrame) {
  game::PlayerController& p = Make();
  p.moveSpeed = 1;
  p.gravity = 1;
  EXPECT_EQ(p.managerJoystick, stick);
  EXPECT_EQ(game::PlayerController::instance, &p);
  EXPECT_FLOAT_EQ(p.animator->GetFloat("Idle"), 1);
  Steps(1);
  EXPECT_FLOAT_EQ(p.moveSpeed, 6);
  EXPECT_FLOAT_EQ(p.gravity, 5);
  EXPECT_FLOAT_EQ(p.m_MovingTurnSpeed, 360);
  EXPECT_FLOAT_EQ(p.m_StationaryTurnSpeed, 180);
}

struct TurnCase {
  const char* name;
  Vector2 input;
  float degrees;  // after one step of 0.02 s, facing forward at first
};
void PrintTo(const TurnCase& c, std::ostream* os) {
  *os << c.name;
}

class PlayerTurn : public Player, public ::testing::WithParamInterface<TurnCase> {};

// The turn is the radian angle times the turn speed times the step, with no conversion
// to degrees: a quarter turn to the right gives pi/2 * 180 * 0.02 = 5.65 degrees.
TEST_P(PlayerTurn, TurnsByTheRadianAngleTimesTheTurnSpeed) {
  game::PlayerController& p = Make();
  Floor();
  controller->isStart = true;
  // The first step sets the turn speeds. Resetting the rotation after it makes the yaw read below
  // the turn of a single step.
  Steps(1);
  p.transform().SetRotation(Quaternion::identity());
  stick->posInput = GetParam().input;
  Steps(1);
  EXPECT_NEAR(Yaw(p.transform().rotation()), GetParam().degrees, 1e-2f);
}

// The turn speed rises from 180 with no forward input to 360 with full: ahead right gives 180 +
// 180 * 0.707 = 307.3, times pi/4 and 0.02, about 4.83 degrees. A backward input does not lower it
// below 180, so back right turns 2.498 * 180 * 0.02, about 8.99 degrees.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PlayerTurn,
    ::testing::Values(TurnCase{"Right", {1, 0}, engine::kPi / 2 * 180 * 0.02f},
                      TurnCase{"Left", {-1, 0}, -engine::kPi / 2 * 180 * 0.02f},
                      TurnCase{"AheadRight",
                               {0.70710678f, 0.70710678f},
                               engine::kPi / 4 * (180 + 180 * 0.70710678f) * 0.02f},
                      TurnCase{"BackRight", {0.6f, -0.8f}, std::atan2(0.6f, -0.8f) * 180 * 0.02f},
                      TurnCase{"StraightOn", {0, 1}, 0}, TurnCase{"Still", {0, 0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Player, WalksAlongWorldAxesAndTwoKeyAxesAreNotClampedToOne) {
  game::PlayerController& p = Make();
  Floor();
  controller->isStart = true;
  Steps(2);
  Vector3 start = p.transform().position();
  stick->posInput = {0, 1};
  Steps(1);
  EXPECT_NEAR(p.transform().position().z - start.z, 6 * 0.02f, 1e-3f);
  stick->posInput = {};
  input->PushKey(engine::Key::Right, true);
  input->PushKey(engine::Key::Up, true);
  Steps(40);  // the keyboard axes ease in to 1 each
  start = p.transform().position();
  Steps(1);
  Vector3 d = p.transform().position() - start;
  // Each axis reaches 1, so the input has length 1.414 and one step covers 1.414 * 0.12, about
  // 0.17 units, against 0.12 straight ahead.
  EXPECT_NEAR(std::sqrt(d.x * d.x + d.z * d.z), std::sqrt(2.0f) * 6 * 0.02f, 2e-3f);
}

TEST_F(Player, GravityPullsInTheAirAndBlendsTowardsRestOnTheGround) {
  game::PlayerController& air = Make({5, 3, 0});
  Steps(10);
  EXPECT_FLOAT_EQ(air.v_velocity.y, 0) << "nothing acts before the match starts";
  EXPECT_FLOAT_EQ(air.transform().position().y, 3);
  controller->isStart = true;
  Steps(10);
  EXPECT_NEAR(air.v_velocity.y, -5 * 0.2f, 1e-4f);
  // Velocity grows by 5 * 0.02 = 0.1 before each move, so the ten speeds add up to 0.1 * 55 = 5.5,
  // and times 0.02 that is a fall of 0.11 units.
  EXPECT_NEAR(air.transform().position().y, 3 - 0.02f * 0.1f * 55, 1e-3f);

  Floor();
  game::PlayerController& standing = Make({-5, 0.02f, 0});
  Steps(2);  // grounded after its first move
  standing.v_velocity.y = -2;
  Steps(1);
  // On the ground the step length serves as the blend factor, so one step takes away 2 percent of
  // the fall speed: -2 becomes -1.96.
  EXPECT_NEAR(standing.v_velocity.y, -2 + 2 * 0.02f, 1e-5f);
}

// The player reads the match through its view; once the controller is gone the view
// goes with it and the player stands still instead of reading a dead match.
TEST_F(Player, StandsStillOnceTheMatchControllerIsGone) {
  game::PlayerController& p = Make({0, 2, 0});
  controller->isStart = true;
  stick->posInput = {1, 0};
  Steps(2);
  ASSERT_EQ(game::MatchView::instance, controller);
  EXPECT_GT(p.transform().position().x, 0) << "walks while the match runs";
  // Destroy takes effect at the end of a frame, so one more step is needed before the instances
  // are null. The fixture's controller pointer is not valid after that step and must not be used.
  engine.Destroy(controller->gameObject());
  Steps(1);
  EXPECT_EQ(game::MatchView::instance, nullptr);
  EXPECT_EQ(game::GamePlayController::instance, nullptr);
  const Vector3 stopped = p.transform().position();
  Steps(5);
  EXPECT_EQ(p.transform().position(), stopped);
}

TEST_F(Player, AfterTheWinOnlyGravityActs) {
  game::PlayerController& p = Make({0, 2, 0});
  controller->isStart = true;
  controller->isWon = true;
  stick->posInput = {1, 0};
  Quaternion facing = p.transform().rotation();
  Steps(5);
  EXPECT_LT(p.transform().position().y, 2);
  EXPECT_FLOAT_EQ(p.transform().position().x, 0);
  EXPECT_EQ(p.transform().rotation(), facing);
}

TEST_F(Player, AnimationParametersFollowTheFingerAndKeepTheLastPose) {
  game::PlayerController& p = Make();
  Floor();
  controller->isStart = true;
  engine::Animator& a = *p.animator;
  stick->posInput = {0.3f, 0.4f};
  Steps(1);
  // The input (0.3, 0.4) has length 0.5, which is the value of Ran; Pose is expected at ten times
  // that.
  EXPECT_NEAR(a.GetFloat("Ran"), 0.5f, 1e-5f);
  EXPECT_NEAR(a.GetFloat("Pose"), 5, 1e-4f);
  EXPECT_FALSE(a.GetBool("isRunState")) << "no finger yet";
  stick->posInput = {};
  Steps(1);
  EXPECT_FLOAT_EQ(a.GetFloat("Ran"), 0);
  EXPECT_NEAR(a.GetFloat("Pose"), 5, 1e-4f) << "the pose of the last step with input";
  EXPECT_FALSE(a.GetBool("PoseState")) << "letting go before ever touching sets nothing";

  game::ManagerJoystick::isOnTouch = true;
  Steps(1);
  EXPECT_TRUE(p.isStartState);
  EXPECT_TRUE(a.GetBool("isRunState"));
  EXPECT_FALSE(a.GetBool("PoseState"));
  game::ManagerJoystick::isOnTouch = false;
  Steps(1);
  EXPECT_TRUE(a.GetBool("PoseState"));
  EXPECT_TRUE(a.GetBool("isRunState")) << "stays on until the win";
}

TEST_F(Player, DancesInTheShopAndStrikesTheWinPose) {
  game::PlayerController& p = Make();
  engine::Animator& a = *p.animator;
  for (int i = 0; i < 30; ++i) {
    p.PlayDanceState();
    float v = a.GetFloat("DanceValue");
    ASSERT_TRUE(v == 1 || v == 2 || v == 3) << v;
  }
  EXPECT_TRUE(a.GetBool("DanceState"));
  p.StopDanceState();
  EXPECT_FALSE(a.GetBool("DanceState"));

  // The animator is switched off and the yaw set to 30 first, so the checks show that the win
  // action itself enables the one and turns the other to 180.
  a.SetEnabled(false);
  p.transform().SetRotation(Quaternion::Euler(0, 30, 0));
  p.CharacterWinAction();
  EXPECT_TRUE(a.enabled());
  EXPECT_NEAR(std::abs(Yaw(p.transform().localRotation())), 180, 1e-3f);
  EXPECT_FALSE(a.GetBool("isRunState"));
  EXPECT_TRUE(a.GetBool("PoseState"));
  EXPECT_TRUE(a.GetBool("Win"));
  EXPECT_TRUE(a.GetBool("DanceState"));
  // The win dance value is a multiple of 0.1 from 0 to 1, so ten times it must be whole: 0.7 gives
  // 7. The small tolerances allow for float rounding.
  float v = a.GetFloat("DanceValue") * 10;
  EXPECT_NEAR(v, std::round(v), 1e-4f);
  EXPECT_GE(v, 0);
  EXPECT_LE(v, 10.0001f);
  Steps(20);
  EXPECT_STREQ(a.GetCurrentAnimatorStateInfo().name, "WinDance");
}

}  // namespace
}  // namespace chartest
