/*
 * Plays small animator controllers, built in code, through engine frames and checks which state
 * they reach, what their behaviours are told and how the bones turn. A test adds parameters and
 * states first, then transitions, because AddTransition refuses those that name a parameter or
 * state the controller lacks. It then puts an Animator on the fixture's skeleton, sets parameters
 * and runs frames of 1/60 s. The first frame enters the start state without updating it, so n
 * frames give n - 1 updates, and the frame counts and timings below rely on that.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.hpp"

namespace animtest {
namespace {

using engine::AnimatorTransition;
using engine::ConditionMode;
using engine::Motion;

// Writes what the animator tells it into a shared list.
struct Recorder : engine::StateMachineBehaviour {
  // Holds a pointer to the list because every Animator plays its own copy of a behaviour: the
  // copies still write to one list, in call order. The list belongs to the test and must outlive
  // the frames it runs.
  Recorder(std::vector<std::string>* o, std::string t) : out(o), tag(std::move(t)) {}
  std::vector<std::string>* out;
  std::string tag;
  void OnStateEnter(Animator&, const engine::AnimatorStateInfo&) override {
    out->push_back("enter " + tag);
  }
  void OnStateUpdate(Animator&, const engine::AnimatorStateInfo&) override {
    out->push_back("update " + tag);
  }
  void OnStateExit(Animator&, const engine::AnimatorStateInfo&) override {
    out->push_back("exit " + tag);
  }
};

// The fade is in seconds. With 0 there is no crossfade, so a test can look for the new state after
// a frame or two.
AnimatorTransition To(int state, float fade, std::vector<engine::AnimatorCondition> when = {}) {
  AnimatorTransition t;
  t.destination = state;
  t.duration = fade;
  t.conditions = std::move(when);
  return t;
}

using Parameters = AnimFixture;

TEST_F(Parameters, KeepTheirTypesAndUnknownNamesAreLoggedOnceAndReadAsZero) {
  auto c = std::make_shared<AnimatorController>();
  c->AddFloat("Ran", 0.25f);
  c->AddInt("Count", 2);
  c->AddBool("isRunState", true);
  c->AddState("Idle", {});
  Animator& a = AnimatorOn(Skeleton(), c);
  EXPECT_FLOAT_EQ(a.GetFloat("Ran"), 0.25f);
  EXPECT_EQ(a.GetInteger("Count"), 2);
  EXPECT_TRUE(a.GetBool("isRunState"));
  a.SetFloat("Ran", 0.8f);
  a.SetInteger("Count", 5);
  a.SetBool("isRunState", false);
  EXPECT_FLOAT_EQ(a.GetFloat("Ran"), 0.8f);
  EXPECT_EQ(a.GetInteger("Count"), 5);
  EXPECT_FALSE(a.GetBool("isRunState"));

  // The mismatch leaves the stored 0.8 as it was and logs a line, instead of turning true into 1.
  a.SetBool("Ran", true);  // a float set as a bool: refused
  EXPECT_FLOAT_EQ(a.GetFloat("Ran"), 0.8f);
  a.SetFloat("Missing", 1);
  a.SetFloat("Missing", 2);
  // This is the third use of the unknown name, after two sets, yet only one log line is expected.
  // The value set earlier was not kept either.
  EXPECT_FLOAT_EQ(a.GetFloat("Missing"), 0);
  int lines = 0;
  for (const auto& l : logs)
    lines += l.find("'Missing'") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(Logged("another type of parameter 'Ran'"));
}

// For bool parameters the value is read as non-zero or zero, and the threshold plays no part in If
// and IfNot.
struct ConditionCase {
  const char* name;
  ConditionMode mode;
  bool isBool;
  float value;
  float threshold;
  bool fires;
};

class Conditions : public AnimFixture, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(Conditions, DecideWhetherTheTransitionFires) {
  const ConditionCase& k = GetParam();
  auto c = std::make_shared<AnimatorController>();
  if (k.isBool) {
    c->AddBool("p");
  } else {
    c->AddFloat("p");
  }
  int from = c->AddState("From", {});
  int to = c->AddState("To", {});
  // Has to stop the test on failure: a refused transition would leave the animator in From, and
  // the cases expecting no change would pass for the wrong reason.
  ASSERT_TRUE(c->AddTransition(from, To(to, 0, {{k.mode, "p", k.threshold}})));
  Animator& a = AnimatorOn(Skeleton(), c);
  if (k.isBool) {
    a.SetBool("p", k.value != 0);
  } else {
    a.SetFloat("p", k.value);
  }
  Frames(2);
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo().stateIndex, k.fires ? to : from);
}

// The edge values 0.5 and 3 are exact in binary, so the strict and equality cases don't depend on
// rounding. The names become part of the test names, where gtest accepts only letters, digits and
// underscores, each name once.
INSTANTIATE_TEST_SUITE_P(
    Modes, Conditions,
    ::testing::Values(
        ConditionCase{"IfTrue", ConditionMode::If, true, 1, 0, true},
        ConditionCase{"IfFalse", ConditionMode::If, true, 0, 0, false},
        ConditionCase{"IfNotFalse", ConditionMode::IfNot, true, 0, 0, true},
        ConditionCase{"GreaterAbove", ConditionMode::Greater, false, 0.6f, 0.5f, true},
        ConditionCase{"GreaterAtThreshold", ConditionMode::Greater, false, 0.5f, 0.5f, false},
        ConditionCase{"LessBelow", ConditionMode::Less, false, 0.4f, 0.5f, true},
        ConditionCase{"EqualsExactly", ConditionMode::Equals, false, 3, 3, true},
        ConditionCase{"NotEqualSame", ConditionMode::NotEqual, false, 3, 3, false}),
    [](const auto& info) { return std::string(info.param.name); });

using Machine = AnimFixture;

TEST_F(Machine, RefusesTransitionsOnUnknownOrMistypedParameters) {
  auto c = std::make_shared<AnimatorController>();
  c->AddFloat("Ran");
  int a = c->AddState("A", {});
  int b = c->AddState("B", {});
  EXPECT_FALSE(c->AddTransition(a, To(b, 0, {{ConditionMode::If, "Nope", 0}})));
  // The name exists, but If reads a bool and Ran is a float.
  EXPECT_FALSE(c->AddTransition(a, To(b, 0, {{ConditionMode::If, "Ran", 0}})));
  // Only states 0 and 1 exist, so 7 points at nothing. The check below makes sure none of the
  // refused transitions was stored.
  EXPECT_FALSE(c->AddTransition(a, To(7, 0)));
  EXPECT_TRUE(c->states()[static_cast<size_t>(a)].transitions.empty());
  EXPECT_TRUE(Logged("unknown parameter 'Nope'"));
}

TEST_F(Machine, ExitTimeHoldsTheTransitionUntilThatShareOfTheClipHasPlayed) {
  auto c = std::make_shared<AnimatorController>();
  // The pose doesn't matter here, only the length: with a clip of 1 s, an exit time of 0.5 falls
  // 0.5 s into the state.
  int a = c->AddState("A", Motion::Clip(Hold(HumanBodyBones::Spine, 0, 1.0f)));
  int b = c->AddState("B", {});
  AnimatorTransition t = To(b, 0);
  t.hasExitTime = true;
  t.exitTime = 0.5f;
  c->AddTransition(a, t);
  Animator& anim = AnimatorOn(Skeleton(), c);
  Frames(28);  // 0.45 s into A
  EXPECT_EQ(anim.GetCurrentAnimatorStateInfo().stateIndex, a);
  // Makes 34 frames, or 33 updates: 0.55 s, past the exit time.
  Frames(6);
  EXPECT_EQ(anim.GetCurrentAnimatorStateInfo().stateIndex, b);
}

TEST_F(Machine, CrossfadeEntersAtItsStartUpdatesBothAndExitsTheOldAtItsEnd) {
  std::vector<std::string> calls;
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("go");
  int a = c->AddState("A", Motion::Clip(Hold(HumanBodyBones::LeftUpperLeg, 0)));
  int b = c->AddState("B", Motion::Clip(Hold(HumanBodyBones::LeftUpperLeg, 60)));
  c->AddBehaviour(a, Recorder(&calls, "A"));
  c->AddBehaviour(b, Recorder(&calls, "B"));
  // Half a frame over a whole number keeps the end of the fade between two frames, so rounding in
  // the summed time can't shift it. After five frames the fade is still running, and the sixth
  // ends it.
  c->AddTransition(a, To(b, 5.5f * kFrame, {{ConditionMode::If, "go", 0}}));
  engine::GameObject& root = Skeleton();
  Animator& anim = AnimatorOn(root, c);
  engine::Transform* leg = anim.GetBoneTransform(HumanBodyBones::LeftUpperLeg);
  Frames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"enter A", "update A"}));
  calls.clear();
  anim.SetBool("go", true);
  Frames(1);
  // B is entered in the frame that starts the fade but gets its first update one frame later,
  // while A goes on being updated.
  EXPECT_EQ(calls, (std::vector<std::string>{"enter B", "update A"}));
  EXPECT_TRUE(anim.IsInTransition());
  float last = XDegrees(*leg);
  for (int i = 0; i < 4; ++i) {
    Frames(1);
    float now = XDegrees(*leg);
    EXPECT_GT(now, last) << "the leg turns towards B through the fade";
    EXPECT_LT(now, 60);
    last = now;
  }
  calls.clear();
  Frames(2);
  // The sixth frame of the fade still updates both states and then exits A; the seventh updates B
  // alone.
  EXPECT_EQ(calls, (std::vector<std::string>{"update A", "update B", "exit A", "update B"}));
  EXPECT_FALSE(anim.IsInTransition());
  EXPECT_EQ(anim.GetCurrentAnimatorStateInfo().stateIndex, b);
  EXPECT_NEAR(XDegrees(*leg), 60, 1e-3f);
}

TEST_F(Machine, AnyStateTransitionsComeFirstAndNeverRestartTheStatePlaying) {
  std::vector<std::string> calls;
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("win");
  int idle = c->AddState("Idle", {});
  int run = c->AddState("Run", {});
  int dance = c->AddState("Dance", {});
  c->AddBehaviour(dance, Recorder(&calls, "Dance"));
  // This transition has no condition, so Idle could leave for Run at once. Dance wins although its
  // transition was added later.
  c->AddTransition(idle, To(run, 0));
  c->AddAnyStateTransition(To(dance, 0, {{ConditionMode::If, "win", 0}}));
  Animator& a = AnimatorOn(Skeleton(), c);
  a.SetBool("win", true);
  Frames(2);
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo().stateIndex, dance);
  // The win parameter stays true, so the any-state transition still matches in each of these
  // frames. Taking it again would record a second enter.
  Frames(3);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "enter Dance"), 1);
  EXPECT_NE(a.GetCurrentAnimatorStateInfo().stateIndex, run);
}

TEST_F(Machine, EachAnimatorPlaysItsOwnCopyOfTheBehaviours) {
  struct Counter : engine::StateMachineBehaviour {
    explicit Counter(int start = 0) : updates(start) {}
    int updates;
    void OnStateUpdate(Animator&, const engine::AnimatorStateInfo&) override { ++updates; }
  };
  auto c = std::make_shared<AnimatorController>();
  int s = c->AddState("S", {});
  // The behaviour given here serves as a pattern: both copies start from its 100, not from the
  // constructor's default.
  c->AddBehaviour(s, Counter(100));
  Animator& first = AnimatorOn(Skeleton("one"), c);
  Animator& second = AnimatorOn(Skeleton("two"), c);
  Frames(3);
  second.SetEnabled(false);
  Frames(2);
  // If neither animator had the behaviour, two null pointers would compare equal and stop the test
  // before they are read below.
  ASSERT_NE(first.GetBehaviour<Counter>(), second.GetBehaviour<Counter>());
  // Five frames give four updates, and the second animator got two in its three frames before it
  // was disabled. One shared counter would have reached 106.
  EXPECT_EQ(first.GetBehaviour<Counter>()->updates, 104);
  EXPECT_EQ(second.GetBehaviour<Counter>()->updates, 102);
}

}  // namespace
}  // namespace animtest
