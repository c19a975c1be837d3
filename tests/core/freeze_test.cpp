// Freezing the game (the pause panel, the window's focus): game time, fixed steps, delayed
// calls and routines stand still and go on from where they stopped, so a run with a
// frozen stretch keeps the game times of one without; the reasons hold it together.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/trace.hpp"

namespace {

using Reason = engine::Engine::FreezeReason;
constexpr double kFrame = 1.0 / 60.0;

// Notes the game time of every fixed step, repeating call and routine wake-up.
class Ticker : public engine::Component {
 public:
  std::vector<std::pair<std::string, double>> seen;

  void Start() override {
    InvokeRepeating("Tick", 0.25, 0.25);
    StartCoroutine(Wait());
  }
  void FixedUpdate() override { Note("step"); }

 protected:
  bool CallMethod(std::string_view n) override { return CallNamed(this, n, kMethods); }

 private:
  void Note(const char* what) { seen.emplace_back(what, time().time); }
  void Tick() { Note("call"); }
  engine::Routine Wait() {
    for (;;) {
      co_await engine::WaitForSeconds(0.4);
      Note("routine");
    }
  }
  static constexpr engine::NamedMethod<Ticker> kMethods[] = {{"Tick", &Ticker::Tick}};
};

// Game times seen over `frames` unfrozen frames, with `frozen` frozen frames (of uneven
// real gaps) after frame `at`.
std::vector<std::pair<std::string, double>> TimesSeen(int frames, int at, int frozen) {
  engine::Engine e;
  Ticker& t = e.CreateObject("ticker").AddComponent<Ticker>();
  for (int i = 0; i < frames; ++i) {
    if (i == at) {
      e.SetFrozen(Reason::Focus, true);
      for (int k = 0; k < frozen; ++k)
        e.RunFrame(k % 2 ? 0.5 : kFrame);
      e.SetFrozen(Reason::Focus, false);
    }
    e.RunFrame(kFrame);
  }
  return t.seen;
}

TEST(Freeze, AFrozenStretchLeavesEveryGameTimeAsItWas) {
  const auto plain = TimesSeen(150, -1, 0);
  ASSERT_GT(plain.size(), 100u);
  const int cases[][2] = {{1, 30}, {40, 1}, {40, 200}, {97, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE("frozen at frame " + std::to_string(c[0]) + " for " + std::to_string(c[1]));
    EXPECT_EQ(TimesSeen(150, c[0], c[1]), plain);
  }
}

TEST(Freeze, FrozenFramesMoveRealTimeOnly) {
  engine::Engine e;
  e.RunFrame(kFrame);
  e.SetFrozen(Reason::Menu, true);
  EXPECT_FALSE(e.frameFrozen()) << "the frame under way runs on";
  e.RunFrame(0.05);
  e.RunFrame(0.05);
  EXPECT_TRUE(e.frameFrozen());
  EXPECT_DOUBLE_EQ(e.time().time, kFrame);
  EXPECT_DOUBLE_EQ(e.frameTime(), kFrame);
  EXPECT_EQ(e.time().deltaTime, 0);
  EXPECT_NEAR(e.time().unscaledTime, kFrame + 0.1, 1e-9);
  EXPECT_EQ(e.time().fixedTime, 0);
}

struct ReasonCase {
  const char* name;
  std::vector<std::pair<Reason, bool>> calls;
  bool frozen;
  std::vector<std::string> trace;  // "pause:reason" / "resume:reason"
};

class FreezeReasons : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(FreezeReasons, HoldTheGameWhileAnyHoldsAndTraceTheChanges) {
  std::vector<std::string> trace;
  engine::Trace::SetListener([&trace](const engine::json::Value& v) {
    trace.push_back(v.Find("ev")->AsString() + ":" + v.Find("reason")->AsString());
  });
  engine::Engine e;
  for (const auto& [reason, on] : GetParam().calls)
    e.SetFrozen(reason, on);
  engine::Trace::SetListener(nullptr);
  EXPECT_EQ(e.frozen(), GetParam().frozen);
  EXPECT_EQ(trace, GetParam().trace);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreezeReasons,
    ::testing::Values(
        ReasonCase{"FocusLostAndBack",
                   {{Reason::Focus, true}, {Reason::Focus, false}},
                   false,
                   {"pause:focus", "resume:focus"}},
        ReasonCase{"SaidTwice", {{Reason::Menu, true}, {Reason::Menu, true}}, true, {"pause:menu"}},
        ReasonCase{"ResumeWithoutAPause", {{Reason::Menu, false}}, false, {}},
        ReasonCase{"FocusBackUnderTheMenu",
                   {{Reason::Menu, true}, {Reason::Focus, true}, {Reason::Focus, false}},
                   true,
                   {"pause:menu"}},
        ReasonCase{"MenuClosedWhileAway",
                   {{Reason::Focus, true},
                    {Reason::Menu, true},
                    {Reason::Menu, false},
                    {Reason::Focus, false}},
                   false,
                   {"pause:focus", "resume:focus"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Notes each pause hook with what the engine says the pause was.
class PauseNotes : public engine::Component {
 public:
  std::vector<std::string> seen;
  void OnApplicationPause(bool paused) override {
    bool away = engine().pauseKind() == engine::Engine::PauseKind::Background;
    seen.push_back(std::string(paused ? "pause" : "resume") + (away ? " background" : " focus"));
  }
};

using Why = engine::Engine::PauseReason;

struct PauseCase {
  const char* name;
  std::vector<std::pair<Why, bool>> steps;
  std::vector<std::string> seen;
};

class PauseReasons : public testing::TestWithParam<PauseCase> {};

// Pauses from several holders nest: only the first start and the last end are told, and
// the resume says whether the app left the screen at any moment of the pause.
TEST_P(PauseReasons, TellTheFirstPauseAndTheLastResumeWithHowFarTheAppWent) {
  engine::Engine e;
  auto& notes = e.CreateObject("notes").AddComponent<PauseNotes>();
  for (auto [why, paused] : GetParam().steps)
    e.SetPaused(why, paused);
  EXPECT_EQ(notes.seen, GetParam().seen);
  EXPECT_FALSE(e.appPaused());
}

INSTANTIATE_TEST_SUITE_P(
    Pause, PauseReasons,
    testing::Values(
        PauseCase{"FocusOnly",
                  {{Why::Focus, true}, {Why::Focus, false}},
                  {"pause focus", "resume focus"}},
        PauseCase{"FocusThenMinimised",
                  {{Why::Focus, true},
                   {Why::Background, true},
                   {Why::Background, false},
                   {Why::Focus, false}},
                  {"pause focus", "resume background"}},
        PauseCase{"MinimisedUnderAnAd",
                  {{Why::Covered, true},
                   {Why::Background, true},
                   {Why::Background, false},
                   {Why::Covered, false}},
                  {"pause background", "resume background"}},
        PauseCase{"TwiceTheSameReason",
                  {{Why::Background, true}, {Why::Background, true}, {Why::Background, false}},
                  {"pause background", "resume background"}},
        PauseCase{"AFocusPauseAfterABackgroundOne",
                  {{Why::Background, true},
                   {Why::Background, false},
                   {Why::Focus, true},
                   {Why::Focus, false}},
                  {"pause background", "resume background", "pause focus", "resume focus"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
